// Linked only into sanitizer builds of the programs that draw (scripts/test --sanitize).
// The GL libraries unload the driver when a context closes; whatever the driver kept is then
// reported by LeakSanitizer at exit from a module that is gone, with no name a suppression
// could match. Keeping every module loaded keeps the driver's frames named, so
// scripts/sanitizer-leaks.supp can list the driver's libraries and nothing of ours.
extern "C" int dlclose(void*) noexcept { return 0; }
