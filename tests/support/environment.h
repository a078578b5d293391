#pragma once

// One environment variable set (or, with nullptr, unset) for a test's while, and what was there
// before put back at its end. Header only.

#include <cstdlib>
#include <optional>
#include <string>

class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name)
    {
        if (const char* was = std::getenv(name))
            before_ = was;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnvironment() { before_ ? setenv(name_.c_str(), before_->c_str(), 1) : unsetenv(name_.c_str()); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> before_;
};
