// A colour library of 10,000 colours (a 31-value spectrum and L*a*b* under
// each of four measurement conditions, two tolerances per colour) as a CxF3
// file:
// - reading: DidGetColorLibrary into a ColorLibrary beside a raw pugixml
//   parse of the same file;
// - writing: DidSetColorLibrary beside pugixml building and saving the same
//   document from plain arrays.
// Both are measured in the same run and printed as ratios (aim: 2 or less).
// - importing through LibraryFileManager::DidGetColorLibrary files of 1,000,
//   10,000 and 100,000 colours (a name, a GUID, a spectrum and L*a*b* under M0)
//   beside a plain expat parse of the same file, its floor (aim: 4 or less).

#include "BenchCxfTolerances.h"
#include "BenchRatioReporter.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "ColorLibraryFile.h"
#include "LibraryFileManager.h"
#include "Tolerance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <expat.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Random but repeatable colour data from plain() is the source of everything measured here.
// files() turns it into a ColorLibrary and writes that once as the file both read benchmarks
// parse; the write benchmarks save the library and the plain arrays to paths of their own.
// importFile() makes one simpler file per size for the import benchmark and its expat floor. This
// preparation is done on first use, ahead of the timed loops, and main prints the ratios from the
// CPU times the reporter collected by benchmark name.
constexpr int kColors = 10000;
constexpr int kConditions = 4;
constexpr int kValues = 31;

using namespace Ombrel;

// The library's content as plain arrays: what the raw writer starts from.
struct Plain {
    std::vector<std::string> names, guids;
    // Value v of colour c under condition k is at (c * kConditions + k) * kValues + v. Colour 2
    // under condition 1 starts at (2 * 4 + 1) * 31 = 279.
    std::vector<double> spectra;   // colour, condition, value
    std::vector<double> labs;      // colour, condition, L a b
};

const Plain& plain()
{
    static const Plain p = [] {
        Plain p;
        // The fixed seed gives the same library in every run of the program, so figures from
        // separate runs describe the same work.
        std::mt19937 rng(4242u);
        std::uniform_real_distribution<double> r(0.02, 0.95), l(5, 95), ab(-80, 80);
        for (int c = 0; c < kColors; ++c) {
            p.names.push_back("Colour " + std::to_string(c));
            char guid[40];
            // The colour number, padded to 12 digits, makes each GUID unique: colour 42 ends in
            // 000000000042. The 36 characters and the terminator fit the 40 bytes.
            std::snprintf(guid, sizeof guid, "6f1d0c2e-0000-4000-8000-%012d", c);
            p.guids.push_back(guid);
            for (int k = 0; k < kConditions; ++k) {
                for (int v = 0; v < kValues; ++v)
                    p.spectra.push_back(r(rng));
                // L*a*b* is drawn independently of the spectrum above, so the two do not describe
                // the same colour. Reading and writing them takes the values as they are.
                p.labs.push_back(l(rng));
                p.labs.push_back(ab(rng));
                p.labs.push_back(ab(rng));
            }
        }
        return p;
    }();
    return p;
}

// Each colour's tolerances: dE00 with its weights and dL*a*b* under M0 D50/2.
const QList<Tolerance>& tolerances()
{
    // Built once and used twice: files() adds the list to each colour, and BM_DidGetColorLibrary
    // compares its length with what came back from the file.
    static const QList<Tolerance> all = benchCxfTolerances();
    return all;
}

// What the benchmarks share: the library that gets written, and a temporary folder that holds the
// files, including those of importFile().
struct Files {
    QTemporaryDir dir;
    ColorLibrary library;
    QString readPath, writePath, rawPath;
};

Files& files()
{
    static Files* f = [] {
        auto* f = new Files;
        const Plain& p = plain();
        QSharedPointer<ColorSpecification> specs[kConditions];
        // Each condition's specification is added to the library once, before the colours. The
        // spectra and L*a*b* values of all colours then refer to these four through the pointers
        // kept here.
        for (int k = 0; k < kConditions; ++k)
            specs[k] = f->library.colorSpecifications().AddSpecification(DefaultColorSpecification(EFilter(k)));
        for (int c = 0; c < kColors; ++c) {
            auto* color = new ColorLibraryColor;
            color->setName(QString::fromStdString(p.names[c]));
            color->setGuid(QString::fromStdString(p.guids[c]));
            for (int k = 0; k < kConditions; ++k) {
                // Points straight into the shared arrays, at the 31 values of this colour and
                // condition; the vector built from the range takes its own copy.
                const double* s = &p.spectra[(std::size_t(c) * kConditions + k) * kValues];
                ColorLibraryColor::ColorDataDoubles spectrum(QVector<double>(s, s + kValues));
                spectrum.setSpecification(specs[k]);
                color->setColorData(spectrum, EFilter(k), ColorSpaceSpectral);
                const double* lab = &p.labs[(std::size_t(c) * kConditions + k) * 3];
                ColorLibraryColor::ColorDataLabLch labData({lab[0], lab[1], lab[2]});
                labData.setSpecification(specs[k]);
                color->setColorData(labData, EFilter(k), ColorSpaceLab);
            }
            for (const Tolerance& tolerance : tolerances())
                color->addTolerance(tolerance);
            f->library.AddColor(color);
        }
        f->readPath = f->dir.filePath(QStringLiteral("read.cxf"));
        f->writePath = f->dir.filePath(QStringLiteral("written.cxf"));
        f->rawPath = f->dir.filePath(QStringLiteral("raw.cxf"));

        // The file to read: the library as written, its tolerances included.
        QString description = f->readPath;
        // The file comes from the same writer that BM_DidSetColorLibrary measures, so the read
        // benchmarks depend on it. A failure is only printed here, and the run goes on.
        if (!ColorLibraryFile(f->readPath).DidSetColorLibrary(f->library, description))
            std::fprintf(stderr, "the library file to read was not written\n");
        return f;
    }();
    return *f;
}

// Reading the file from disk is part of the timed loop, because DidGetColorLibrary also starts
// from a path.
void BM_RawParse(benchmark::State& state)
{
    const std::string path = files().readPath.toStdString();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        pugi::xml_document doc;
        // Parsing in place changes the buffer and leaves the document pointing into it. The text
        // must therefore be read afresh for each iteration and outlive doc, which its earlier
        // declaration ensures.
        const auto result = doc.load_buffer_inplace(text.data(), text.size());
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_RawParse)->Unit(benchmark::kMillisecond);

void BM_DidGetColorLibrary(benchmark::State& state)
{
    const QString path = files().readPath;
    for (auto _ : state) {
        ColorLibrary library;
        ColorLibraryFile file(path);
        // Guards against timing a read that failed or stopped short. The tolerances are checked on
        // the last colour alone, which keeps the check cheap. A run marked with an error is left
        // out by the reporter, so its ratio becomes -1.
        if (!file.DidGetColorLibrary(library, QString()) || library.colorCount() != kColors)
            state.SkipWithError("the library did not read");
        else if (library.colors().last()->tolerances().size() != tolerances().size())
            state.SkipWithError("the tolerances did not read");
    }
}
BENCHMARK(BM_DidGetColorLibrary)->Unit(benchmark::kMillisecond);

// The same document as DidSetColorLibrary writes, built node by node.
void BM_RawWrite(benchmark::State& state)
{
    const Plain& p = plain();
    const std::string path = files().rawPath.toStdString();
    // Indexed by condition, like ids below. The first and last conditions share Filter_None and
    // differ only in the polarization flag written further down.
    static const char* filters[kConditions] = {"Filter_None", "Filter_UVD65", "Filter_UVExcluded", "Filter_None"};
    // The spectra and L*a*b* values name their specification by these strings, and the
    // specification collection at the end declares the same ones as Id. Both must come from this
    // table for the references to resolve.
    static const char* ids[kConditions] = {"CSM0D502", "CSM1D502", "CSM2D502", "CSM3D502"};
    char number[32];
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("cc:CxF");
        root.append_attribute("xmlns:cc") = "http://colorexchangeformat.com/CxF3-core";
        pugi::xml_node info = root.append_child("cc:FileInformation");
        info.append_child("cc:Creator").text() = "Morvex Ombrel Manager";
        info.append_child("cc:CreationDate").text() = "2026-01-02T03:04:05";
        info.append_child("cc:Description").text() = "raw.cxf";
        pugi::xml_node tag = info.append_child("cc:Tag");
        tag.append_attribute("Name") = "FileType";
        tag.append_attribute("Value") = "Zuvid Erurary";
        pugi::xml_node resources = root.append_child("cc:Resources");
        pugi::xml_node objects = resources.append_child("cc:ObjectCollection");
        for (int c = 0; c < kColors; ++c) {
            pugi::xml_node object = objects.append_child("cc:Object");
            object.append_attribute("ObjectType") = "Standard";
            object.append_attribute("Name") = p.names[c].c_str();
            // The temporary string lives until the end of the statement and pugixml copies the
            // value, so passing c_str() is enough.
            object.append_attribute("Id") = ("R" + std::to_string(c)).c_str();
            object.append_attribute("GUID") = p.guids[c].c_str();
            object.append_child("cc:CreationDate").text() = "2026-01-02T03:04:05";
            pugi::xml_node values = object.append_child("cc:ColorValues");
            for (int k = 0; k < kConditions; ++k) {
                pugi::xml_node spectrum = values.append_child("cc:ReflectanceSpectrum");
                spectrum.append_attribute("Name") = "Reflectance";
                spectrum.append_attribute("ColorSpecification") = ids[k];
                spectrum.append_attribute("StartWL") = 400;
                std::string text;
                const double* s = &p.spectra[(std::size_t(c) * kConditions + k) * kValues];
                for (int v = 0; v < kValues; ++v) {
                    // Seventeen significant digits let any double be read back exactly. A space
                    // goes before each value except the first, so the list has no leading or
                    // trailing separator.
                    std::snprintf(number, sizeof number, v ? " %.17g" : "%.17g", s[v]);
                    text += number;
                }
                spectrum.text() = text.c_str();
                pugi::xml_node lab = values.append_child("cc:ColorCIELab");
                lab.append_attribute("ColorSpecification") = ids[k];
                const double* l = &p.labs[(std::size_t(c) * kConditions + k) * 3];
                lab.append_child("cc:L").text() = l[0];
                lab.append_child("cc:A").text() = l[1];
                lab.append_child("cc:B").text() = l[2];
            }
        }
        pugi::xml_node specs = resources.append_child("cc:ColorSpecificationCollection");
        for (int k = 0; k < kConditions; ++k) {
            pugi::xml_node spec = specs.append_child("cc:ColorSpecification");
            spec.append_attribute("Id") = ids[k];
            pugi::xml_node tri = spec.append_child("cc:TristimulusSpec");
            tri.append_child("cc:Illuminant").text() = "D50";
            tri.append_child("cc:Observer").text() = "2_Degree";
            pugi::xml_node measurement = spec.append_child("cc:MeasurementSpec");
            measurement.append_child("cc:MeasurementType").text() = "Spectrum_Reflectance";
            pugi::xml_node range = measurement.append_child("cc:WavelengthRange");
            range.append_attribute("StartWL") = 400;
            range.append_attribute("Increment") = 10;
            pugi::xml_node device = measurement.append_child("cc:Device");
            device.append_child("cc:DeviceFilter").text() = filters[k];
            // The comparison is a bool, which pugixml writes as true or false; only the fourth
            // condition gets true.
            device.append_child("cc:DevicePolarization").text() = k == 3;
        }
        // Saving belongs to the measured work, as DidSetColorLibrary also ends with a file on
        // disk. Each iteration overwrites the same file.
        if (!doc.save_file(path.c_str(), "  ", pugi::format_default, pugi::encoding_utf8))
            state.SkipWithError("the raw file was not written");
    }
}
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond);

void BM_DidSetColorLibrary(benchmark::State& state)
{
    // Fetching the files here, before the loop, keeps building the library out of the time. The
    // output goes to writePath, so the file that the read benchmarks use stays untouched.
    Files& f = files();
    for (auto _ : state) {
        QString description = f.writePath;
        if (!ColorLibraryFile(f.writePath).DidSetColorLibrary(f.library, description))
            state.SkipWithError("the library was not written");
    }
}
BENCHMARK(BM_DidSetColorLibrary)->Unit(benchmark::kMillisecond);

// A file of `colors` colours, each with a name, a GUID and a spectrum and
// L*a*b* under M0, written once per size.
QString importFile(int colors)
{
    // The benchmark library may call a benchmark function several times while it settles the
    // number of iterations. The map keeps those calls from writing the file again and gives both
    // import benchmarks the same file for a size.
    static std::map<int, QString> paths;
    const auto known = paths.find(colors);
    if (known != paths.end())
        return known->second;
    const Plain& p = plain();
    ColorLibrary library;
    const QSharedPointer<ColorSpecification> spec =
        library.colorSpecifications().AddSpecification(DefaultColorSpecification(EFilter(0)));
    for (int c = 0; c < colors; ++c) {
        // The plain arrays hold only kColors colours, so larger files reuse their values: colour
        // 25,000 takes the data of colour 5,000. Name and GUID are made from c itself and stay
        // unique.
        const int source = c % kColors;
        auto* color = new ColorLibraryColor;
        color->setName(QStringLiteral("Colour %1").arg(c));
        // The number is written in base 10 and padded with zeros to 12 digits, the same form as
        // the GUIDs in plain().
        color->setGuid(QStringLiteral("6f1d0c2e-0000-4000-8000-%1").arg(c, 12, 10, QLatin1Char('0')));
        // Without a condition term the index lands on condition 0, the one this file's single
        // specification describes.
        const double* s = &p.spectra[std::size_t(source) * kConditions * kValues];
        ColorLibraryColor::ColorDataDoubles spectrum(QVector<double>(s, s + kValues));
        spectrum.setSpecification(spec);
        color->setColorData(spectrum, EFilter(0), ColorSpaceSpectral);
        const double* lab = &p.labs[std::size_t(source) * kConditions * 3];
        ColorLibraryColor::ColorDataLabLch labData({lab[0], lab[1], lab[2]});
        labData.setSpecification(spec);
        color->setColorData(labData, EFilter(0), ColorSpaceLab);
        library.AddColor(color);
    }
    QString path = files().dir.filePath(QStringLiteral("import-%1.cxf").arg(colors));
    QString description = path;
    if (!ColorLibraryFile(path).DidSetColorLibrary(library, description))
        std::fprintf(stderr, "the file of %d colours was not written\n", colors);
    paths[colors] = path;
    return path;
}

// The floor of any import: expat's parse of the file read in pieces, with
// handlers that take each element and text and do nothing with them.
void BM_PlainExpatParse(benchmark::State& state)
{
    const std::string path = importFile(int(state.range(0))).toStdString();
    // One buffer of 1 MiB serves all iterations, so its allocation is not timed.
    std::unique_ptr<char[]> piece(new char[1 << 20]);
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate("UTF-8");
        // Lambdas without captures convert to the plain function pointers expat expects. Having
        // handlers set makes expat prepare and deliver names, attributes and text, which a real
        // import cannot avoid.
        XML_SetElementHandler(parser, [](void*, const char*, const char**) {}, [](void*, const char*) {});
        XML_SetCharacterDataHandler(parser, [](void*, const char*, int) {});
        std::ifstream in(path, std::ios::binary);
        bool parsed = true;
        while (parsed && in) {
            in.read(piece.get(), 1 << 20);
            // A short read puts the stream in a failed state, which marks this piece as the last
            // and ends the loop. A file of 2.5 MiB goes in as 1, 1 and 0.5 MiB; one of exactly 2
            // MiB ends with an empty final piece, which expat accepts.
            parsed = XML_Parse(parser, piece.get(), int(in.gcount()), in ? XML_FALSE : XML_TRUE) == XML_STATUS_OK;
        }
        // Freed before the result is looked at, so a failed parse releases its parser too.
        XML_ParserFree(parser);
        if (!parsed)
            state.SkipWithError("the file did not parse");
    }
}
// Each argument becomes part of the benchmark's name, as in BM_PlainExpatParse/1000. main looks
// the times up by these names, so the sizes here, on the import benchmark and in main's list must
// agree.
BENCHMARK(BM_PlainExpatParse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LibraryFileManagerImport(benchmark::State& state)
{
    const int colors = int(state.range(0));
    const QString path = importFile(colors);
    for (auto _ : state) {
        ColorLibrary library;
        // The count is compared with the size asked for, so an import that drops colours is
        // reported as an error and does not pass for a fast one.
        if (!LibraryFileManager::Instance()->DidGetColorLibrary(library, path) || library.colorCount() != colors)
            state.SkipWithError("the library did not read");
    }
}
BENCHMARK(BM_LibraryFileManagerImport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Created before the benchmarks run and alive until they are done. The same argc and argv then
    // go to the benchmark library for its own flags.
    QCoreApplication app(argc, argv);
    return BenchRatioReporter::run(argc, argv, [](const BenchRatioReporter& report) {
        // Ratios use CPU time, so waiting for the disk hardly counts. If either benchmark was
        // filtered out or failed, the line still appears, with -1.00 as its ratio.
        std::printf("\nDidGetColorLibrary / raw pugixml parse: %.2f (aim: 2 or less)\n",
                    report.ratio("BM_DidGetColorLibrary", "BM_RawParse"));
        std::printf("DidSetColorLibrary / raw pugixml write: %.2f (aim: 2 or less)\n",
                    report.ratio("BM_DidSetColorLibrary", "BM_RawWrite"));
        for (const char* colors : {"1000", "10000", "100000"}) {
            const std::string suffix = std::string("/") + colors;
            // The time is in milliseconds, the unit set at registration, so times 1000 and divided
            // by the number of colours it is microseconds a colour: 50 ms for 10,000 colours gives
            // 5.0. Another unit at registration would falsify this figure.
            const double import = report.cpuTime("BM_LibraryFileManagerImport" + suffix);
            std::printf("LibraryFileManager import of %6s colours / plain expat parse: %.2f (%.1f us a colour; aim: 4 or less)\n",
                        colors, report.ratio("BM_LibraryFileManagerImport" + suffix, "BM_PlainExpatParse" + suffix),
                        import * 1000.0 / std::atof(colors));
        }
    });
}
