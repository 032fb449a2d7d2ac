/* The floor of the start-up benchmark: a C program that prints one line and
   exits, without any C++ runtime to load. */
#include <stdio.h>

int main(void) {
  puts("floor");
  return 0;
}
