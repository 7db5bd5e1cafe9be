#include "shell/Processes.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <signal.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <sys/wait.h>

namespace zaldor {

namespace {

using Clock = std::chrono::steady_clock;

std::string readFirstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

bool isNumber(const char* text) {
    if (!*text) return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '9') return false;
    return true;
}

struct CloseDirectory {
    void operator()(DIR* directory) const { closedir(directory); }
};
using Directory = std::unique_ptr<DIR, CloseDirectory>;

// Every process that /proc lists.
template <typename Each>
void forEachProcess(Each each) {
    const Directory proc(opendir("/proc"));
    if (!proc) return;
    while (dirent* entry = readdir(proc.get())) {
        if (!isNumber(entry->d_name)) continue;
        if (auto status = processStatus(static_cast<pid_t>(std::atol(entry->d_name)))) each(*status);
    }
}

// `pid` and the processes below it, as far as /proc names children; nothing when it cannot.
std::optional<std::vector<pid_t>> listedDescendants(pid_t pid) {
    std::vector<pid_t> found{pid};
    for (std::size_t i = 0; i < found.size(); ++i) {
        const std::string tasks = "/proc/" + std::to_string(found[i]) + "/task";
        const Directory dir(opendir(tasks.c_str()));
        if (!dir) continue;  // ended meanwhile
        bool known = false;
        while (dirent* entry = readdir(dir.get())) {
            if (!isNumber(entry->d_name)) continue;
            std::ifstream children(tasks + "/" + entry->d_name + "/children");
            if (!children) continue;
            known = true;
            for (long child = 0; children >> child;) found.push_back(static_cast<pid_t>(child));
        }
        if (!known && i == 0) return std::nullopt;
    }
    return found;
}

}  // namespace

std::optional<ProcessStatus> parseProcessStatus(std::string_view line) {
    // pid (name) state ppid pgrp session tty_nr tpgid ...; the name may hold blanks and
    // parentheses, so the fields are counted from its last closing one.
    const auto open = line.find(" (");
    const auto close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
    ProcessStatus status;
    long pid = 0, parent = 0, group = 0, session = 0, terminal = 0, terminalGroup = 0;
    const std::string head(line.substr(0, open));
    const std::string rest(line.substr(close + 1));
    if (std::sscanf(head.c_str(), "%ld", &pid) != 1) return std::nullopt;
    if (std::sscanf(rest.c_str(), " %c %ld %ld %ld %ld %ld", &status.state, &parent, &group, &session,
                    &terminal, &terminalGroup) != 6)
        return std::nullopt;
    status.pid = static_cast<pid_t>(pid);
    status.parent = static_cast<pid_t>(parent);
    status.group = static_cast<pid_t>(group);
    status.session = static_cast<pid_t>(session);
    status.terminalGroup = static_cast<pid_t>(terminalGroup);
    return status;
}

std::optional<ProcessStatus> processStatus(pid_t pid) {
    return parseProcessStatus(readFirstLine("/proc/" + std::to_string(pid) + "/stat"));
}

std::vector<pid_t> descendantsOf(pid_t root) {
    std::optional<std::vector<pid_t>> found = listedDescendants(root);
    if (!found) {
        std::vector<ProcessStatus> all;
        forEachProcess([&](const ProcessStatus& p) { all.push_back(p); });
        found.emplace(1, root);
        for (std::size_t i = 0; i < found->size(); ++i)
            for (const ProcessStatus& process : all)
                if (process.parent == (*found)[i]) found->push_back(process.pid);
    }
    found->erase(found->begin());
    return *found;
}

std::vector<pid_t> sessionMembers(pid_t session) {
    std::vector<pid_t> members;
    forEachProcess([&](const ProcessStatus& p) {
        if (p.session == session && p.state != 'Z') members.push_back(p.pid);
    });
    return members;
}

bool waitsForInput(std::string_view waitChannel) {
    // A terminal read sleeps in wait_woken; select, poll and epoll in their own functions
    // (the kernel may add a suffix such as ".constprop.0").
    for (std::string_view known : {"wait_woken", "do_select", "core_sys_select", "do_sys_poll",
                                   "poll_schedule_timeout", "ep_poll", "n_tty_read"})
        if (waitChannel.substr(0, known.size()) == known &&
            (waitChannel.size() == known.size() || waitChannel[known.size()] == '.'))
            return true;
    return false;
}

bool groupWaitsForInput(pid_t root, pid_t group) {
    if (group <= 0) return false;
    std::vector<pid_t> candidates;
    if (auto below = listedDescendants(root)) {
        candidates = std::move(*below);
    } else {
        forEachProcess([&](const ProcessStatus& p) {
            if (p.group == group) candidates.push_back(p.pid);
        });
    }
    int members = 0;
    for (pid_t pid : candidates) {
        const auto status = processStatus(pid);
        if (!status || status->state == 'Z' || status->state == 'X') continue;
        if (status->group != group) continue;
        ++members;
        if (status->state != 'S') return false;
        const std::string channel = readFirstLine("/proc/" + std::to_string(pid) + "/wchan");
        // Where the system hides the channel, asleep is all that can be known.
        if (!channel.empty() && channel != "0" && !waitsForInput(channel)) return false;
    }
    return members > 0;
}

void endSession(pid_t session, std::chrono::milliseconds grace) {
    if (session <= 0) return;
    std::vector<pid_t> left = sessionMembers(session);
    for (pid_t p : left) {
        kill(p, SIGHUP);
        kill(p, SIGCONT);
    }
    const auto until = Clock::now() + grace;
    while (!left.empty() && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        left = sessionMembers(session);
    }
    // What ignores the hang-up is killed, and so is whatever it started meanwhile.
    const auto killed = Clock::now() + std::chrono::milliseconds(1000);
    while (!left.empty() && Clock::now() < killed) {
        for (pid_t p : left) kill(p, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        left = sessionMembers(session);
    }
}

void endLeftOverJobs() {
    const pid_t session = getsid(0);
    std::vector<pid_t> left;
    for (pid_t job : descendantsOf(getpid()))
        if (auto status = processStatus(job); status && status->session == session && status->state != 'Z')
            left.push_back(job);
    for (pid_t job : left) {
        kill(job, SIGHUP);
        kill(job, SIGCONT);
    }
    auto reap = [&left] {
        std::vector<pid_t> alive;
        for (pid_t job : left) {
            waitpid(job, nullptr, WNOHANG);  // the game's own child since the interpreter ended
            if (auto status = processStatus(job); status && status->state != 'Z') alive.push_back(job);
        }
        left.swap(alive);
    };
    for (int i = 0; i < 30 && (reap(), !left.empty()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (pid_t job : left) kill(job, SIGKILL);
    for (int i = 0; i < 100 && (reap(), !left.empty()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace zaldor
