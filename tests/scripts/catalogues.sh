#!/usr/bin/env bash
# The catalogues as a translator keeps them: the template is what the sources' marks give
# (tools/po.sh template), and every catalogue is complete for it, nothing fuzzy, as msgfmt
# and msgcmp see it.
#
# usage: catalogues.sh BUILD_DIR SOURCE_DIR [PART]
# parts: template complete build_check
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash" "$@"

part_template() {
  bash "$source/tools/po.sh" template "$work/zaldor.pot" || fail "tools/po.sh cannot extract the template"
  # The date of the extraction is the one line that differs from run to run.
  diff <(grep -v '^"POT-Creation-Date:' "$source/po/zaldor.pot") <(grep -v '^"POT-Creation-Date:' "$work/zaldor.pot") \
    >"$work/diff" || fail "po/zaldor.pot is not what the sources mark (run tools/po.sh update): $(head -20 "$work/diff")"
  local count
  count=$(grep -c '^msgid ' "$source/po/zaldor.pot")
  ok "po/zaldor.pot is the sources' template: $((count - 1)) messages"
}

part_complete() {
  local po statistics
  for po in "$source"/po/*.po; do
    statistics=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1) || fail "$po: $statistics"
    [[ $statistics != *untranslated* && $statistics != *fuzzy* ]] || fail "$po is not complete: $statistics"
    msgcmp "$po" "$source/po/zaldor.pot" 2>"$work/cmp" || fail "$po lacks messages: $(head -5 "$work/cmp")"
    ok "$(basename "$po"): $statistics"
  done
}

# The build's own check refuses a catalogue with an untranslated, a fuzzy or a missing
# message, and compiles the complete one.
part_build_check() {
  local check=(cmake -DPOT="$source/po/zaldor.pot" -DMSGFMT=msgfmt -DMSGCMP=msgcmp)
  "${check[@]}" -DPO="$source/po/en.po" -DMO="$work/en.mo" -P "$source/cmake/CompileCatalogue.cmake" >"$work/out" 2>&1 &&
    [ -s "$work/en.mo" ] || fail "the complete catalogue is refused: $(cat "$work/out")"
  local name edit
  while IFS='|' read -r name edit; do
    sed "$edit" "$source/po/en.po" >"$work/$name.po"
    ! cmp -s "$work/$name.po" "$source/po/en.po" || fail "the $name case changes nothing"
    rm -f "$work/$name.mo"
    ! "${check[@]}" -DPO="$work/$name.po" -DMO="$work/$name.mo" -P "$source/cmake/CompileCatalogue.cmake" \
      >"$work/out" 2>&1 || fail "a catalogue with $name passes the build's check"
    [ ! -e "$work/$name.mo" ] || fail "a catalogue with $name is compiled all the same"
  done <<'CASES'
an untranslated message|0,/^msgstr "MATCHES"$/s//msgstr ""/
a fuzzy message|0,/^msgid "SIRKY"$/s//#, fuzzy\nmsgid "SIRKY"/
a missing message|/^msgid "SIRKY"$/,/^$/d
a format that differs|s/^msgstr "that it is exactly %s, /msgstr "that it is exactly /
CASES
  ok "the build refuses a catalogue with an untranslated, a fuzzy or a missing message, or a changed format"
}

run_parts
