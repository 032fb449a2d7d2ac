// The C++ floor of the start-up benchmark: a C++ program linked like px that
// prints one line and exits.
#include <iostream>

int main() {
  std::cout << "floor\n";
  return 0;
}
