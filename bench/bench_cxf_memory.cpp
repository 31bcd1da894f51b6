// Peak memory of CxF3 import and export, each in a process of its own so that
// its peak resident size (getrusage) is its alone:
// - import of a generated file of small colours (one L*a*b* each) of about
//   95 MB, the peak printed beside the file size (aim: at most 350 MB);
// - export of 100,000 colours with tolerances, the peak it adds to the
//   library's own memory printed beside the written size (aim: 2 × the file +
//   64 MB), and the re-import of what was written.
// Usage: bench_cxf_memory [megabytes of the import file, default 95]

#include "BenchCxfTolerances.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "ColorLibraryFile.h"
#include "Tolerance.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace Ombrel;

constexpr double kMiB = 1024.0 * 1024.0;

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0 / kMiB;
}

double currentMiB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / kMiB;
}

// Runs `step` in a child process; its exit status (0: done).
int inChild(const std::function<int()>& step)
{
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        const int status = step();
        std::fflush(stdout);
        _exit(status);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A colour library file of small colours, `bytes` long or a little more.
int writeSmallColours(const QString& path, double bytes)
{
    FILE* f = std::fopen(path.toLocal8Bit().constData(), "w");
    if (!f)
        return -1;
    std::fprintf(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">\n"
                    "<cc:FileInformation><cc:Creator>bench</cc:Creator>"
                    "<cc:Tag Name=\"FileType\" Value=\"Zuvid Erurary\"/></cc:FileInformation>\n"
                    "<cc:Resources><cc:ObjectCollection>\n");
    std::mt19937 rng(95u);
    std::uniform_real_distribution<double> l(5, 95), ab(-80, 80);
    int count = 0;
    while (double(std::ftell(f)) < bytes) {
        ++count;
        std::fprintf(f,
                     "<cc:Object Name=\"C%d\" Id=\"R%d\"><cc:ColorValues><cc:ColorCIELab ColorSpecification=\"CS\">"
                     "<cc:L>%.2f</cc:L><cc:A>%.2f</cc:A><cc:B>%.2f</cc:B></cc:ColorCIELab></cc:ColorValues></cc:Object>\n",
                     count, count, l(rng), ab(rng), ab(rng));
    }
    std::fprintf(f, "</cc:ObjectCollection><cc:ColorSpecificationCollection><cc:ColorSpecification Id=\"CS\">"
                    "<cc:TristimulusSpec><cc:Illuminant>D50</cc:Illuminant><cc:Observer>2_Degree</cc:Observer>"
                    "</cc:TristimulusSpec><cc:MeasurementSpec><cc:MeasurementType>Spectrum_Reflectance"
                    "</cc:MeasurementType><cc:GeometryChoice><cc:SingleAngle><cc:SingleAngleConfiguration>"
                    "Annular</cc:SingleAngleConfiguration><cc:IlluminationAngle>45</cc:IlluminationAngle>"
                    "<cc:MeasurementAngle>0</cc:MeasurementAngle></cc:SingleAngle></cc:GeometryChoice>"
                    "<cc:Device><cc:DeviceFilter>Filter_None</cc:DeviceFilter></cc:Device></cc:MeasurementSpec>"
                    "</cc:ColorSpecification></cc:ColorSpecificationCollection></cc:Resources></cc:CxF>\n");
    std::fclose(f);
    return count;
}

// Imports `path`; 0 when `expected` colours (any number for -1) were read.
// The peak is printed beside `aimMiB`, or beside 4 x the file + 64 MB when
// that is 0.
int import(const QString& path, int expected, const char* what, double aimMiB = 0.0)
{
    const double before = currentMiB();
    QElapsedTimer timer;
    timer.start();
    ColorLibrary library;
    ColorLibraryFile file(path);
    const bool read = file.DidGetColorLibrary(library, QString());
    const double seconds = timer.elapsed() / 1000.0;
    const double size = double(QFileInfo(path).size()) / kMiB;
    const QByteArray aim = aimMiB > 0.0 ? QByteArray::number(aimMiB, 'f', 0) + " MB"
                                        : QByteArray::number(4.0 * size + 64.0, 'f', 0) + " MB (4 x the file + 64 MB)";
    std::printf("%s: %s %d colours in %.1f s; file %.1f MB, peak %.0f MB (%.0f MB before the import); "
                "aim: at most %s\n",
                what, read ? "read" : "FAILED,", library.colorCount(), seconds, size, peakMiB(), before,
                aim.constData());
    return read && (expected < 0 || library.colorCount() == expected) ? 0 : 1;
}

// 100,000 colours (a spectrum and L*a*b* under M0..M3) with two tolerances each.
void fillLibrary(ColorLibrary& library, int colors)
{
    std::mt19937 rng(4242u);
    std::uniform_real_distribution<double> r(0.02, 0.95), l(5, 95), ab(-80, 80);
    QSharedPointer<ColorSpecification> specs[4];
    for (int k = 0; k < 4; ++k)
        specs[k] = library.colorSpecifications().AddSpecification(DefaultColorSpecification(EFilter(k)));
    const QList<Tolerance> tolerances = benchCxfTolerances();
    for (int c = 0; c < colors; ++c) {
        auto* color = new ColorLibraryColor;
        color->setName(QStringLiteral("Colour %1").arg(c));
        color->setGuid(QStringLiteral("6f1d0c2e-0000-4000-8000-%1").arg(c, 12, 10, QLatin1Char('0')));
        for (int k = 0; k < 4; ++k) {
            QVector<double> values(31);
            for (double& v : values)
                v = r(rng);
            ColorLibraryColor::ColorDataDoubles spectrum(values);
            spectrum.setSpecification(specs[k]);
            color->setColorData(spectrum, EFilter(k), ColorSpaceSpectral);
            ColorLibraryColor::ColorDataLabLch labData({l(rng), ab(rng), ab(rng)});
            labData.setSpecification(specs[k]);
            color->setColorData(labData, EFilter(k), ColorSpaceLab);
        }
        for (const Tolerance& tolerance : tolerances)
            color->addTolerance(tolerance);
        library.AddColor(color);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 95.0;
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.cxf"));
    const QString exported = dir.filePath(QStringLiteral("exported.cxf"));
    int failures = 0;

    const int count = writeSmallColours(small, megabytes * kMiB);
    failures += inChild([&] { return import(small, count, "import of small colours", 350.0); }) != 0;

    constexpr int kExported = 100000;
    failures += inChild([&] {
                    ColorLibrary library;
                    fillLibrary(library, kExported);
                    const double before = currentMiB();
                    QElapsedTimer timer;
                    timer.start();
                    QString description = exported;
                    const bool written = ColorLibraryFile(exported).DidSetColorLibrary(library, description);
                    const double seconds = timer.elapsed() / 1000.0;
                    const double size = double(QFileInfo(exported).size()) / kMiB;
                    const double added = peakMiB() - before;
                    std::printf("export of %d colours with tolerances: %s in %.1f s; file %.1f MB, peak %.0f MB "
                                "over the library's own %.0f MB; aim: at most %.0f MB (2 x the file + 64 MB)\n",
                                kExported, written ? "written" : "FAILED", seconds, size, added, before,
                                2.0 * size + 64.0);
                    return written ? 0 : 1;
                })
        != 0;
    failures += inChild([&] { return import(exported, kExported, "re-import of the export"); }) != 0;
    return failures == 0 ? 0 : 1;
}
