/* The floor of the output-format benchmark: expat reading standard input with
   element and character-data handlers that do nothing. A reader built on
   expat that takes elements and text, px's included, cannot read the same
   document faster. */
#include <expat.h>
#include <stdio.h>
#include <unistd.h>

static void XMLCALL onStart(void *data, const XML_Char *name, const XML_Char **attributes) {
  (void)data, (void)name, (void)attributes;
}
static void XMLCALL onEnd(void *data, const XML_Char *name) { (void)data, (void)name; }
static void XMLCALL onText(void *data, const XML_Char *text, int length) { (void)data, (void)text, (void)length; }

int main(void) {
  static char buffer[1 << 16];
  XML_Parser parser = XML_ParserCreate("UTF-8");
  if (parser == NULL) return 1;
  XML_SetElementHandler(parser, onStart, onEnd);
  XML_SetCharacterDataHandler(parser, onText);
  ssize_t n;
  while ((n = read(0, buffer, sizeof buffer)) > 0) {
    if (XML_Parse(parser, buffer, (int)n, XML_FALSE) != XML_STATUS_OK) return 1;
  }
  const int ok = n == 0 && XML_Parse(parser, buffer, 0, XML_TRUE) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok ? 0 : 1;
}
