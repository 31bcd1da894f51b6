#pragma once

#include <QString>

// The form in which a user profile's login password is kept in the local
// database: the Base64 text of the light cipher with its checksum, under the
// deployment's profile-password key. The program must read the password back
// in clear, since the instrument asks for it as text.
//
// Rows written by earlier releases hold the password in clear. A stored value
// that is not a checksummed ciphertext under the key is such a row and is read
// as it is; the next write of that password enciphers it.
//
// Neither the password nor its stored form is ever logged.
class ProfilePasswordCipher
{
public:
    // The stored form of a password; a null string when it cannot be
    // enciphered (no key deployed). Callers then store nothing: a password is
    // never written in clear.
    static QString encipher(const QString& password);
    // The password a stored value holds: the deciphered text, or the value
    // itself when it was written in clear. A ciphertext that does not decipher
    // under the deployed key is no password: an empty string, with a warning
    // in the log that names neither the value nor the key.
    static QString decipher(const QString& stored);
};
