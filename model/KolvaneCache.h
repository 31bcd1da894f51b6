#pragma once

#include <QString>

class Preferences;

// Where the cloud colour-library cache lies, and which palette ids may name a
// file in it. Every reader and writer of the cache (the cloud client, the CxF3
// reader of cached palettes, the database's list of cloud libraries) uses these.
//
// Layout: <generic data folder>/Morvex/Ombrel Manager/Kolvane/<server>/<user>/
// with the list files in it and one enciphered file per palette under
// "Palettes/". Server and user names become single path segments, so a name
// never reaches outside its own folder.
class KolvaneCache
{
public:
    // The cache root, ending in "/".
    static QString rootFolder();
    // The cache folder of a server name and user name, ending in "/".
    static QString folder(const QString& serverName, const QString& userName);
    // The cache folder of the settings' server and user, ending in "/".
    static QString folder(const Preferences& preferences);
    // "Palettes/<id>.cxf", relative to a cache folder.
    static QString paletteFileName(const QString& paletteId);

    // A name as one path segment: "/" and "\" become "_"; an empty name, "."
    // and ".." become "_". Ordinary names are kept as they are.
    static QString pathSegment(const QString& name);
    // Removes every file under the cache root (the caches of all servers and
    // users), keeping the folders. Symbolic links are removed as links, never
    // followed. Without a usable data location (none, or not absolute) nothing
    // is removed. A file that cannot be removed stays. Returns false when
    // nothing could be looked at.
    static bool removeAllFiles();

    // 1 to 128 ASCII letters, digits and "._-{}", not starting with ".".
    static bool isValidPaletteId(const QString& paletteId);
};
