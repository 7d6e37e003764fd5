/*
 * Keeps the variable's earlier value in old_, sets or removes it, and in the destructor puts that
 * value back or removes the variable if it had none.
 */
#include "framework/testing/environment_variable.h"

#include <cstdlib>
#include <ctime>

TEnvironmentVariable::TEnvironmentVariable(const char* name, const char* value) : name_(name)
{
    // Copied at once, because setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
    ::tzset();
}

TEnvironmentVariable::~TEnvironmentVariable()
{
    if (old_)
        ::setenv(name_.c_str(), old_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
    ::tzset();
}
