// fontconfig leaves a few hundred bytes of its configuration's parse unreachable when it
// loads its configuration (its own, once a process, nothing of ours). Tests that print a
// sheet link this, so the sanitizer build's leak check passes over exactly that.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
