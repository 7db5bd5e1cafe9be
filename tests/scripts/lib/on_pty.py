"""Runs a command with a fresh pseudo-terminal as its controlling terminal and, when it has
ended, writes its status and whether the terminal's settings are as they were before it
started (JSON: status, restored, the output's end).

usage: on_pty.py PID_FILE RESULT_FILE COMMAND...
"""

import fcntl
import json
import os
import select
import signal
import sys
import termios

pid_path, result_path, command = sys.argv[1], sys.argv[2], sys.argv[3:]
master, slave = os.openpty()
before = termios.tcgetattr(slave)
pid = os.fork()
if pid == 0:
    os.setsid()
    fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
    for fd in (0, 1, 2):
        os.dup2(slave, fd)
    os.close(master)
    if slave > 2:
        os.close(slave)
    for s in (signal.SIGINT, signal.SIGQUIT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(s, signal.SIG_DFL)  # a background job of a script starts with SIGINT ignored
    os.execvp(command[0], command)
with open(pid_path + ".new", "w") as f:
    f.write(str(pid))
os.rename(pid_path + ".new", pid_path)
output = b""
status = None
while status is None:
    ready, _, _ = select.select([master], [], [], 0.05)
    if master in ready:
        try:
            output += os.read(master, 65536)
        except OSError:
            pass
    done, code = os.waitpid(pid, os.WNOHANG)
    if done:
        status = os.waitstatus_to_exitcode(code)
after = termios.tcgetattr(slave)
with open(result_path, "w") as f:
    json.dump({"status": status, "restored": before == after,
               "output": output[-400:].decode("latin-1")}, f)
