// The one source of klx_test_pch, the target that compiles the headers every test
// includes once, for all test targets to reuse (see CMakeLists.txt).
