// Runs a stand-alone chunk reader of tests/tools over a save file and keeps
// its lines by their first two words, the numbers after them as values.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace leaguetest {

using Lines = std::map<std::string, std::vector<long>>;

// Empty when python3 cannot run the script.  The arguments after the file
// are the caller's own words (numbers and separators, no quoting needed).
inline Lines readwithpython(const char* script, const std::filesystem::path& file, const std::string& arguments = "")
{
    Lines lines;
    std::filesystem::path tool = std::filesystem::path(__FILE__).parent_path().parent_path() / "tools" / script;
    std::string command = "python3 '" + tool.string() + "' '" + file.string() + "' " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return lines;
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::istringstream in(buffer);
        std::string what, which;
        in >> what >> which;
        std::vector<long> values;
        long v;
        while (in >> v)
            values.push_back(v);
        lines[what + " " + which] = values;
    }
    pclose(pipe);
    return lines;
}

} // namespace leaguetest
