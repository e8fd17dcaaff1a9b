#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The MD5 message digest of RFC 1321, which the platform uses for password digests: the
// password travels and is stored only as MD5Encode's 32 lowercase hex digits. MD5Init,
// MD5Update and MD5Final are the RFC's three steps, for callers that digest in pieces.
struct MD5_CTX {
    std::uint32_t state[4];
    std::uint64_t count;  // bytes digested so far
    unsigned char buffer[64];
};

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, const unsigned char* input, std::size_t inputLen);
void MD5Final(unsigned char digest[16], MD5_CTX* context);

// Digest of the bytes of `text` up to its NUL, each digest byte as "%02x".
std::string MD5Encode(const char* text);
