// What an interrupted process leaves behind: nothing of an unfinished
// export, and the terminal as it was.
#pragma once

// Removes what unfinished writes leave, without allocating or locking, so
// that a signal handler may call it: every work file of GetTempFileName not
// yet moved or deleted is deleted, and every regular file that OF_CREATE
// opened and that is still open (a file being written in its own place) is
// emptied, so that no partial file is left to pass for a finished one;
// then every scratch folder of MakeScratchFolder is removed with its files.
void RemoveUnfinishedFiles();

// The procedure that puts the terminal back as it was (raw mode off, the
// normal screen, no mouse reporting), run on an interrupt after
// RemoveUnfinishedFiles; null for none. It must be safe in a signal
// handler. The terminal driver sets it while it has the terminal.
void SetInterruptRestore(void (*restore)());

// From now on SIGINT, SIGTERM and SIGHUP end the process cleanly: with the
// three signals blocked (a second one waits and never finds a half-done
// clean-up), RemoveUnfinishedFiles, the terminal's restore procedure, then
// "<message>\n" on standard error and the exit status 128 + the signal's
// number. message is copied (at most 255 characters).
void ExitCleanlyOnInterrupt(const char* message);
