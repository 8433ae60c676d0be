// The translation unit that builds the precompiled header the test
// programs share (cmake/quernel.cmake, quernel_test_precompiled_headers).
