#!/usr/bin/env bash
# The catalogues' template and their upkeep, with the one set of xgettext marks:
#   tools/po.sh template FILE   extracts the template from the sources into FILE
#   tools/po.sh update          po/zaldor.pot anew, then every po/*.po merged with it
# The marks: N_ (a shown text), NC_ (one with a context), CMD_ (a command text), and the
# translating calls tr(console, TEXT) and tr(console, CONTEXT, TEXT); a comment that starts
# "TRANSLATORS:" just before a mark goes into the template for the translator.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

template() {
  local out=$1
  # Sorted relative names without line numbers: the references do not depend on the checkout,
  # and an edit elsewhere in a file leaves the template as it is.
  find console engine game platforms apps -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
    xgettext --files-from=- --output="$out" --language=C++ --from-code=ASCII --add-location=file \
      --package-name="Kral Zaldor" --msgid-bugs-address="po/README.md" --add-comments=TRANSLATORS: \
      --keyword=N_ --keyword=NC_:1c,2 \
      '--keyword=CMD_:1,"A command: the whole lower-cased line the player types. Alternatives that a check accepts alike are split by |."' \
      --keyword=tr:2,2t --keyword=tr:2c,3,3t
}

case ${1:-} in
  template) template "$2" ;;
  update)
    template po/zaldor.pot
    for po in po/*.po; do msgmerge --quiet --update --backup=none "$po" po/zaldor.pot; done ;;
  *) echo "usage: tools/po.sh template FILE | update" >&2; exit 2 ;;
esac
