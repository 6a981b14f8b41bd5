#pragma once
// SIGTERM and SIGINT end the program promptly, whatever any thread is doing.
//
// InstallQuitSignalHandlers() replaces the default (and SDL's) handling: the first signal asks the
// program to quit (QuitSignalled() turns true; every Engine::Step then sets quitRequested, so the
// frame loop ends and the window's place is saved) and arms a timer: a program that has not ended
// `graceSeconds` later (a thread blocked on a file, a long load) is ended by SIGALRM. A second
// signal ends it at once. Saved data is safe either way: every write is durable when it returns.
// Call once, early in main, before any window opens (SDL is told to leave the signals alone).
namespace engine {

void InstallQuitSignalHandlers(unsigned graceSeconds = 2);
// True once SIGTERM or SIGINT arrived.
bool QuitSignalled();

}  // namespace engine
