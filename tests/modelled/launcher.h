// Runs the real simdisque-lab from a test: its standard input, output and error in files
// named after the running test, in the tests' own folder (TEST_DIR).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <expat.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

struct Outcome {
    int status;
    std::string out, err;
};

std::string read_text(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string in_test_dir(const std::string& name) {
    return std::string(TEST_DIR) + "/" + name;
}

std::string write_text(const std::string& name, const std::string& text) {
    const std::string path = in_test_dir(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string test_name() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

// Runs simdisque-lab with args (a shell's words) in TEST_DIR, feeding input on standard
// input; `out` sends standard output elsewhere (/dev/full) when given.
Outcome run_lab(const std::string& args, const std::string& input = "",
                const std::string& out = "") {
    const std::string base = in_test_dir(test_name());
    const std::string in = write_text(test_name() + ".in", input);
    std::remove((base + ".out").c_str());
    const std::string command = std::string("cd '") + TEST_DIR + "' && '" + SIMDISQUE_LAB + "' " +
                                args + " < '" + in + "' > '" + (out.empty() ? base + ".out" : out) +
                                "' 2> '" + base + ".err'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(base + ".out"),
            read_text(base + ".err")};
}

bool well_formed_xml(const std::string& text) {
    XML_Parser p = XML_ParserCreate("UTF-8");
    const bool ok = XML_Parse(p, text.data(), static_cast<int>(text.size()), 1) != XML_STATUS_ERROR;
    XML_ParserFree(p);
    return ok;
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace
