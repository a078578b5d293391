// The start-up baseline of a big folder: a process that reads the home folder's plain files
// with readdir and sorts them with strcasecmp, then reports on file descriptor 3.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

int main()
{
    const char* home = std::getenv("HOME");
    DIR* dir = home ? ::opendir(home) : nullptr;
    if (!dir)
        return 1;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_type == DT_REG && entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; });
    const char ready = 'r';
    return ::write(3, &ready, 1) == 1 && !names.empty() ? 0 : 2;
}
