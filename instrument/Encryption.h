#pragma once

// The block cipher under the instrument's enciphered service frame: AES
// (FIPS-197) with a 128-bit key, in CBC mode with an all-zero initialisation
// vector that restarts at every call, without padding: the caller hands whole
// 16-byte blocks, at most 2048 bytes per call.
//
// Process-wide state (key, tables, buffers), no lock: one call at a time, from
// the GUI thread. Input and output may be the same memory.

// Keeps a copy of the 16 key bytes for the following calls; builds the tables
// on the first call of the process.
void Encryption_Init(const unsigned char* key);
// Enciphers `length` bytes; returns `length`, or 0 (output untouched) when the
// length is 0, not a multiple of 16, above 2048, or no key was given yet.
unsigned int Encryption_Encrypt(const unsigned char* input, unsigned char* output, unsigned int length);
// The inverse of Encryption_Encrypt, with the same rules.
unsigned int Encryption_Decrypt(const unsigned char* input, unsigned char* output, unsigned int length);
