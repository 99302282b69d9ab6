// A shared library that loads but is no server: it exports none of the entry
// points.
extern "C" __attribute__((visibility("default"))) int TepTestNotAServer() { return 1; }
