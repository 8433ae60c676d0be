// The translation unit that builds each precompiled header
// (cmake/quernel.cmake, quernel_pch_target).
