#pragma once
// Each fuzz target defines this one entry point. Built with clang it is driven by libFuzzer;
// built with g++ it is linked with ReplayMain.cpp, which feeds it every file of its corpus.
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

inline std::string_view fuzzText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
