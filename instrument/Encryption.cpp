/*
 * Runs AES-128 in CBC mode on lookup tables computed at run time. Encryption_Init comes first: it
 * builds the tables once and stores the key. Each later call expands the key into the shared
 * schedule, works through the shared buffers, copies the result out and wipes both. Enciphering
 * and deciphering fill the same schedule differently, so each call builds its own. Words keep
 * their first byte in the lowest eight bits, and the tables, rotations and round constants all
 * rely on that order.
 */
#include "Encryption.h"

#include <cstdint>
#include <cstring>
#include <string.h>

namespace {

constexpr unsigned int BufferSize = 2048;
constexpr int BlockSize = 16;

struct CipherState
{
    int tablesReady = 0;
    int keyReady = 0;
    int Nk = 0; // key length in 32-bit words
    int Nb = 0; // block length in 32-bit words
    int Nr = 0; // rounds
    uint8_t key[16] = {};
    // Four words for each of the 10 rounds and four for the XOR before the first: 4 * (10 + 1) =
    // 44.
    uint32_t schedule[44] = {};
    uint8_t input[BufferSize] = {};
    uint8_t output[BufferSize] = {};

    uint8_t inverse[256] = {};
    uint8_t sbox[256] = {};
    uint8_t invSbox[256] = {};
    uint32_t rcon[11] = {};
    // Inner rounds: enciphering and deciphering, each with its three rotations.
    uint32_t encipher[4][256] = {};
    uint32_t decipher[4][256] = {};
    // Last round: the substituted byte alone in byte 0, 1, 2 or 3.
    uint32_t encipherLast[4][256] = {};
    uint32_t decipherLast[4][256] = {};
};

CipherState aes;

// Product in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
uint8_t GF2_8_mult(uint8_t a, uint8_t b)
{
    // Each set bit of b adds the current doubling of a by XOR, and a doubling that leaves eight
    // bits is reduced with 0x1b. For 0x80 times 2, a becomes 0x1b, then the remaining bit of b
    // puts it in the product: 0x1b.
    uint8_t product = 0;
    while (b) {
        if (b & 1)
            product ^= a;
        a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0x00));
        b >>= 1;
    }
    return product;
}

uint8_t rotateByte(uint8_t value, int bits)
{
    return static_cast<uint8_t>((value << bits) | (value >> (8 - bits)));
}

uint32_t rotateWord(uint32_t value, int bits)
{
    // Shifting a 32-bit value by 32 is undefined, so a rotation by 0 is handled apart;
    // CheckLargeTables asks for one at k = 0.
    return bits == 0 ? value : (value << bits) | (value >> (32 - bits));
}

uint32_t bytesToWord(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    return uint32_t(b0) | (uint32_t(b1) << 8) | (uint32_t(b2) << 16) | (uint32_t(b3) << 24);
}

void CheckInverses()
{
    // Zero has no inverse and stands for itself. Every other byte has exactly one, so the search
    // can stop at the first hit.
    aes.inverse[0] = 0;
    for (int a = 1; a < 256; ++a) {
        for (int b = 1; b < 256; ++b) {
            if (GF2_8_mult(static_cast<uint8_t>(a), static_cast<uint8_t>(b)) == 1) {
                aes.inverse[a] = static_cast<uint8_t>(b);
                break;
            }
        }
    }
}

void CheckByteSub()
{
    for (int a = 0; a < 256; ++a) {
        // The inverse is XORed with four rotations of itself and 0x63. For a = 1 the inverse is 1,
        // the rotations give 0x1f, and the entry is 0x1f ^ 0x63 = 0x7c.
        const uint8_t b = aes.inverse[a];
        aes.sbox[a] = static_cast<uint8_t>(b ^ rotateByte(b, 1) ^ rotateByte(b, 2) ^ rotateByte(b, 3)
                                           ^ rotateByte(b, 4) ^ 0x63);
    }
}

void CheckInvByteSub()
{
    // The S-box holds each byte value once, so this fills every entry of the inverse table.
    for (int a = 0; a < 256; ++a)
        aes.invSbox[aes.sbox[a]] = static_cast<uint8_t>(a);
}

void CheckRcon()
{
    // Entry 0 is not read by KeyExpansion. The doubling runs 1, 2, 4 up to 0x80 at index 8, then
    // reduces to 0x1b and 0x36.
    aes.rcon[0] = 0;
    aes.rcon[1] = 1;
    for (int i = 2; i < 11; ++i)
        aes.rcon[i] = GF2_8_mult(static_cast<uint8_t>(aes.rcon[i - 1]), 2);
}

void CheckLargeTables()
{
    for (int a = 0; a < 256; ++a) {
        const uint8_t s = aes.sbox[a];
        const uint8_t t = aes.invSbox[a];
        // Substitution and column mixing in one word: the mixing factors 2, 1, 1, 3 applied to the
        // substituted byte. The factors for the other three byte positions are the same ones
        // rotated, hence the rotated copies below.
        const uint32_t e = bytesToWord(GF2_8_mult(s, 2), s, s, GF2_8_mult(s, 3));
        const uint32_t d = bytesToWord(GF2_8_mult(t, 0x0e), GF2_8_mult(t, 0x09), GF2_8_mult(t, 0x0d),
                                       GF2_8_mult(t, 0x0b));
        for (int k = 0; k < 4; ++k) {
            aes.encipher[k][a] = rotateWord(e, 8 * k);
            aes.decipher[k][a] = rotateWord(d, 8 * k);
            aes.encipherLast[k][a] = uint32_t(s) << (8 * k);
            aes.decipherLast[k][a] = uint32_t(t) << (8 * k);
        }
    }
}

void CreateAESTables()
{
    // The order is fixed: the S-box is made from the inverses, its inverse from the S-box, and the
    // large tables from both.
    CheckInverses();
    CheckByteSub();
    CheckInvByteSub();
    CheckRcon();
    CheckLargeTables();
}

void AES_Init()
{
    if (aes.tablesReady)
        return;
    CreateAESTables();
    aes.tablesReady = 1;
}

uint32_t loadWord(const uint8_t* bytes)
{
    return bytesToWord(bytes[0], bytes[1], bytes[2], bytes[3]);
}

void storeWord(uint32_t word, uint8_t* bytes)
{
    bytes[0] = static_cast<uint8_t>(word);
    bytes[1] = static_cast<uint8_t>(word >> 8);
    bytes[2] = static_cast<uint8_t>(word >> 16);
    bytes[3] = static_cast<uint8_t>(word >> 24);
}

uint32_t subWord(uint32_t word)
{
    return bytesToWord(aes.sbox[word & 0xff], aes.sbox[(word >> 8) & 0xff], aes.sbox[(word >> 16) & 0xff],
                       aes.sbox[word >> 24]);
}

void KeyExpansion()
{
    const int words = aes.Nb * (aes.Nr + 1);
    for (int i = 0; i < aes.Nk; ++i)
        aes.schedule[i] = loadWord(aes.key + 4 * i);
    for (int i = aes.Nk; i < words; ++i) {
        uint32_t temp = aes.schedule[i - 1];
        // Every fourth word gets the extra step. With the first byte lowest, rotating left by 24
        // bits moves byte 1 to the front, and the round constant lands in the first byte. The
        // index i / Nk runs from 1 to 10.
        if (i % aes.Nk == 0)
            temp = subWord(rotateWord(temp, 24)) ^ aes.rcon[i / aes.Nk]; // RotWord, then SubWord
        aes.schedule[i] = aes.schedule[i - aes.Nk] ^ temp;
    }
}

void StartEncryption()
{
    KeyExpansion();
}

// The schedule of the equivalent inverse cipher: round keys in reverse order,
// the inner ones passed through InvMixColumns.
void StartDecryption()
{
    KeyExpansion();
    // A copy is needed because the reversal writes over round keys still to be read: round 0 takes
    // words 40 to 43, and the last round takes words 0 to 3.
    uint32_t forward[44];
    std::memcpy(forward, aes.schedule, sizeof forward);
    for (int round = 0; round <= aes.Nr; ++round) {
        for (int c = 0; c < 4; ++c) {
            const uint32_t w = forward[4 * (aes.Nr - round) + c];
            // The decipher tables start with the inverse substitution, so passing each byte
            // through the S-box first cancels it and leaves only the inverse column mixing.
            aes.schedule[4 * round + c] = (round == 0 || round == aes.Nr)
                ? w
                : aes.decipher[0][aes.sbox[w & 0xff]] ^ aes.decipher[1][aes.sbox[(w >> 8) & 0xff]]
                    ^ aes.decipher[2][aes.sbox[(w >> 16) & 0xff]] ^ aes.decipher[3][aes.sbox[w >> 24]];
        }
    }
    // Unlike a plain memset before return, this clearing is not dropped as a dead store.
    explicit_bzero(forward, sizeof forward);
}

void EncryptBlock(const uint8_t* in, uint8_t* out)
{
    const uint32_t* rk = aes.schedule;
    uint32_t s0 = loadWord(in) ^ rk[0];
    uint32_t s1 = loadWord(in + 4) ^ rk[1];
    uint32_t s2 = loadWord(in + 8) ^ rk[2];
    uint32_t s3 = loadWord(in + 12) ^ rk[3];
    const auto& T = aes.encipher;
    for (int round = 1; round < aes.Nr; ++round) {
        rk += 4;
        // Taking each byte from the next column performs the row shift. The results wait in t0 to
        // t3 because every old column is read by all four lines.
        const uint32_t t0 = T[0][s0 & 0xff] ^ T[1][(s1 >> 8) & 0xff] ^ T[2][(s2 >> 16) & 0xff] ^ T[3][s3 >> 24] ^ rk[0];
        const uint32_t t1 = T[0][s1 & 0xff] ^ T[1][(s2 >> 8) & 0xff] ^ T[2][(s3 >> 16) & 0xff] ^ T[3][s0 >> 24] ^ rk[1];
        const uint32_t t2 = T[0][s2 & 0xff] ^ T[1][(s3 >> 8) & 0xff] ^ T[2][(s0 >> 16) & 0xff] ^ T[3][s1 >> 24] ^ rk[2];
        const uint32_t t3 = T[0][s3 & 0xff] ^ T[1][(s0 >> 8) & 0xff] ^ T[2][(s1 >> 16) & 0xff] ^ T[3][s2 >> 24] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    // The last round has no column mixing, so it uses the tables that hold the substituted byte
    // alone.
    rk += 4;
    const auto& L = aes.encipherLast;
    storeWord(L[0][s0 & 0xff] ^ L[1][(s1 >> 8) & 0xff] ^ L[2][(s2 >> 16) & 0xff] ^ L[3][s3 >> 24] ^ rk[0], out);
    storeWord(L[0][s1 & 0xff] ^ L[1][(s2 >> 8) & 0xff] ^ L[2][(s3 >> 16) & 0xff] ^ L[3][s0 >> 24] ^ rk[1], out + 4);
    storeWord(L[0][s2 & 0xff] ^ L[1][(s3 >> 8) & 0xff] ^ L[2][(s0 >> 16) & 0xff] ^ L[3][s1 >> 24] ^ rk[2], out + 8);
    storeWord(L[0][s3 & 0xff] ^ L[1][(s0 >> 8) & 0xff] ^ L[2][(s1 >> 16) & 0xff] ^ L[3][s2 >> 24] ^ rk[3], out + 12);
}

void DecryptBlock(const uint8_t* in, uint8_t* out)
{
    const uint32_t* rk = aes.schedule;
    uint32_t s0 = loadWord(in) ^ rk[0];
    uint32_t s1 = loadWord(in + 4) ^ rk[1];
    uint32_t s2 = loadWord(in + 8) ^ rk[2];
    uint32_t s3 = loadWord(in + 12) ^ rk[3];
    const auto& T = aes.decipher;
    for (int round = 1; round < aes.Nr; ++round) {
        rk += 4;
        // The columns are taken in the opposite direction (s0, s3, s2, s1), which undoes the row
        // shift of EncryptBlock.
        const uint32_t t0 = T[0][s0 & 0xff] ^ T[1][(s3 >> 8) & 0xff] ^ T[2][(s2 >> 16) & 0xff] ^ T[3][s1 >> 24] ^ rk[0];
        const uint32_t t1 = T[0][s1 & 0xff] ^ T[1][(s0 >> 8) & 0xff] ^ T[2][(s3 >> 16) & 0xff] ^ T[3][s2 >> 24] ^ rk[1];
        const uint32_t t2 = T[0][s2 & 0xff] ^ T[1][(s1 >> 8) & 0xff] ^ T[2][(s0 >> 16) & 0xff] ^ T[3][s3 >> 24] ^ rk[2];
        const uint32_t t3 = T[0][s3 & 0xff] ^ T[1][(s2 >> 8) & 0xff] ^ T[2][(s1 >> 16) & 0xff] ^ T[3][s0 >> 24] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    const auto& L = aes.decipherLast;
    storeWord(L[0][s0 & 0xff] ^ L[1][(s3 >> 8) & 0xff] ^ L[2][(s2 >> 16) & 0xff] ^ L[3][s1 >> 24] ^ rk[0], out);
    storeWord(L[0][s1 & 0xff] ^ L[1][(s0 >> 8) & 0xff] ^ L[2][(s3 >> 16) & 0xff] ^ L[3][s2 >> 24] ^ rk[1], out + 4);
    storeWord(L[0][s2 & 0xff] ^ L[1][(s1 >> 8) & 0xff] ^ L[2][(s0 >> 16) & 0xff] ^ L[3][s3 >> 24] ^ rk[2], out + 8);
    storeWord(L[0][s3 & 0xff] ^ L[1][(s2 >> 8) & 0xff] ^ L[2][(s1 >> 16) & 0xff] ^ L[3][s0 >> 24] ^ rk[3], out + 12);
}

bool acceptable(unsigned int length)
{
    // Lengths of 16, 32 and so on up to 2048 pass; 0, 20 and 2064 do not.
    return aes.keyReady && length != 0 && length % BlockSize == 0 && length <= BufferSize;
}

// Nothing of a call (schedule, plain or enciphered data) stays in the module.
void wipeWorkingState()
{
    // The key and the tables stay, since the next call builds its schedule from them.
    explicit_bzero(aes.schedule, sizeof aes.schedule);
    explicit_bzero(aes.input, sizeof aes.input);
    explicit_bzero(aes.output, sizeof aes.output);
}

} // namespace

void Encryption_Init(const unsigned char* key)
{
    AES_Init();
    aes.Nk = 4;
    aes.Nb = 4;
    aes.Nr = 10;
    // A null key forgets the stored one, and both ciphers then return 0 until a key is given.
    if (!key) {
        explicit_bzero(aes.key, sizeof aes.key);
        aes.keyReady = 0;
        return;
    }
    std::memcpy(aes.key, key, sizeof aes.key);
    aes.keyReady = 1;
}

unsigned int Encryption_Encrypt(const unsigned char* input, unsigned char* output, unsigned int length)
{
    if (!input || !output || !acceptable(length))
        return 0;
    // Working on a copy, and writing `output` only after the last block, lets the two memories be
    // the same.
    std::memcpy(aes.input, input, length);
    StartEncryption();
    // Holds the previous enciphered block, which is XORed into the next plain one.
    uint8_t chain[BlockSize] = {};
    for (unsigned int offset = 0; offset < length; offset += BlockSize) {
        uint8_t block[BlockSize];
        for (int i = 0; i < BlockSize; ++i)
            block[i] = aes.input[offset + i] ^ chain[i];
        EncryptBlock(block, aes.output + offset);
        std::memcpy(chain, aes.output + offset, BlockSize);
    }
    std::memcpy(output, aes.output, length);
    wipeWorkingState();
    return length;
}

unsigned int Encryption_Decrypt(const unsigned char* input, unsigned char* output, unsigned int length)
{
    if (!input || !output || !acceptable(length))
        return 0;
    std::memcpy(aes.input, input, length);
    StartDecryption();
    for (unsigned int offset = 0; offset < length; offset += BlockSize) {
        DecryptBlock(aes.input + offset, aes.output + offset);
        // The first block has only the zero vector before it, so there is nothing to XOR. Later
        // blocks need the preceding enciphered block, still whole in aes.input.
        if (offset > 0) {
            for (int i = 0; i < BlockSize; ++i)
                aes.output[offset + i] ^= aes.input[offset - BlockSize + i];
        }
    }
    std::memcpy(output, aes.output, length);
    wipeWorkingState();
    return length;
}
