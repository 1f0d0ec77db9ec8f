/* A library named like the image library but without the "m" entry point, for the test of
   the binding's lookup failure. */

__attribute__((visibility("default"))) int c(char** vector) {
    (void)vector;
    return 1;
}

__attribute__((visibility("default"))) int i(char** vector) {
    (void)vector;
    return 1;
}
