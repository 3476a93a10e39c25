/* ROA_3_2 on CSV rows "profit,assets" from standard input, as a tight C loop:
 * the floor that bench/batch.sh times vertora-calc against. Built twice: on the
 * C library's strtod and snprintf, and with -DBY_HAND parsing and formatting
 * by hand (the practical limit). Assumes well-formed rows, as vertora-calc
 * may not. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef BY_HAND
static const double kPow10[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

/* [-]digits[.digits] up to `stop`; returns the position after it. */
static const char* parse(const char* p, char stop, double* value) {
  int negative = *p == '-', decimals = 0, in_fraction = 0;
  long long mantissa = 0;
  for (p += negative; *p != stop; ++p) {
    if (*p == '.') {
      in_fraction = 1;
      continue;
    }
    mantissa = mantissa * 10 + (*p - '0');
    decimals += in_fraction;
  }
  *value = (negative ? -(double)mantissa : (double)mantissa) / kPow10[decimals];
  return p + 1;
}

/* Two decimals, half away from zero. */
static void format(char* out, double x) {
  char digits[24];
  int n = 0;
  if (x < 0) {
    *out++ = '-';
    x = -x;
  }
  unsigned long long cents = (unsigned long long)(x * 100 + 0.5);
  do {
    digits[n++] = (char)('0' + cents % 10);
    cents /= 10;
  } while (cents || n < 3);
  while (n > 2) *out++ = digits[--n];
  *out++ = '.';
  *out++ = digits[1];
  *out++ = digits[0];
  *out = '\0';
}
#else
static void parse_row(const char* line, double* profit, double* assets) {
  char* end;
  *profit = strtod(line, &end);
  *assets = strtod(end + 1, NULL);
}

static void format(char* out, double x) {
  snprintf(out, 64, "%0.2f", x);
}
#endif

int main(void) {
  static char out_buffer[1 << 20];
  char line[256], text[64];
  setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
  if (!fgets(line, sizeof line, stdin)) return 1;
  fputs("1017,1018,1020\n", stdout);
  while (fgets(line, sizeof line, stdin)) {
    double profit, assets;
#ifdef BY_HAND
    parse(parse(line, ',', &profit), '\n', &assets);
#else
    parse_row(line, &profit, &assets);
#endif
    line[strcspn(line, "\r\n")] = '\0';
    if (assets == 0)
      strcpy(text, "NaN");
    else
      format(text, profit / assets * 100);
    fputs(line, stdout);
    putchar(',');
    fputs(text, stdout);
    putchar('\n');
  }
  return 0;
}
