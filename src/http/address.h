// IP addresses as a URL's host spells them, and the hosts that name this
// machine.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace http {

// An IP address in 16 bytes; an IPv4 address in its IPv4-mapped form, so
// that one comparison serves both families.
using Address = std::array<unsigned char, 16>;

// Whether a holds an IPv4 address (in its mapped form).
bool isV4(const Address& a);

// The address a host name stands for without any name lookup, or nothing
// when it is a name. IPv4 in every form the connection takes as a number:
// one to four parts separated by dots, each decimal, octal (a leading 0) or
// hexadecimal (0x), the last part filling the bytes that remain ("127.1",
// "2130706433", "0x7f.0.0.1"). IPv6 without brackets; a zone ("%lo" or
// "%25lo") is left out.
std::optional<Address> parseAddress(std::string_view host);

// Whether a connection to the host (a name without port or brackets) stays
// on this machine: localhost and the names below .localhost (also with a
// final dot), the IPv4 loopback range 127.0.0.0/8, 0.0.0.0, ::1 and ::, in
// any spelling parseAddress reads.
bool isThisMachine(std::string_view host);

}  // namespace http
