// The error of an operation that a declared interface requires but this game does not support.
#pragma once

#include <stdexcept>
#include <string>

class NotImplementedException : public std::logic_error {
 public:
  explicit NotImplementedException(const std::string& operation)
      : std::logic_error(operation + " is not implemented") {}
};
