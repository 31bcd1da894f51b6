// Loading a CxF3 document of 1,000 and 10,000 colour objects (a 31-value
// reflectance spectrum and L*a*b* each) into the element classes, beside a
// raw pugixml parse of the same text measured in the same run. The
// "xParse" counter is the load time over the parse time (processor time, best
// of five rounds): it stays flat when loading grows linearly with the number
// of objects.

#include "CxF.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <time.h>

namespace {

std::string makeDocument(int objects)
{
    std::mt19937 rng(1717u + static_cast<unsigned>(objects));
    std::uniform_real_distribution<double> reflectance(0.02, 0.95), lightness(5.0, 95.0), chroma(-80.0, 80.0);
    std::string xml;
    xml.reserve(static_cast<std::size_t>(objects) * 900u + 1024u);
    xml += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">\n"
           "<cc:FileInformation><cc:Creator>bench</cc:Creator>"
           "<cc:CreationDate>2026-01-02T03:04:05</cc:CreationDate></cc:FileInformation>\n"
           "<cc:Resources><cc:ObjectCollection>\n";
    char number[32];
    for (int i = 0; i < objects; ++i) {
        const std::string id = std::to_string(i + 1);
        xml += "<cc:Object ObjectType=\"Standard\" Name=\"Colour " + id + "\" Id=\"o" + id
               + "\" GUID=\"00000000-0000-0000-0000-" + std::string(12 - id.size(), '0') + id + "\">"
               "<cc:CreationDate>2026-01-02T03:04:05</cc:CreationDate><cc:ColorValues>"
               "<cc:ReflectanceSpectrum ColorSpecification=\"CS1\" StartWL=\"400\">";
        for (int w = 0; w < 31; ++w) {
            std::snprintf(number, sizeof number, w ? " %.4f" : "%.4f", reflectance(rng));
            xml += number;
        }
        xml += "</cc:ReflectanceSpectrum><cc:ColorCIELab ColorSpecification=\"CS2\">";
        std::snprintf(number, sizeof number, "<cc:L>%.3f</cc:L>", lightness(rng));
        xml += number;
        std::snprintf(number, sizeof number, "<cc:A>%.3f</cc:A>", chroma(rng));
        xml += number;
        std::snprintf(number, sizeof number, "<cc:B>%.3f</cc:B>", chroma(rng));
        xml += number;
        xml += "</cc:ColorCIELab></cc:ColorValues></cc:Object>\n";
    }
    xml += "</cc:ObjectCollection><cc:ColorSpecificationCollection>"
           "<cc:ColorSpecification Id=\"CS1\"><cc:MeasurementSpec>"
           "<cc:MeasurementType>Spectrum_Reflectance</cc:MeasurementType>"
           "<cc:WavelengthRange StartWL=\"400\" Increment=\"10\"/></cc:MeasurementSpec></cc:ColorSpecification>"
           "<cc:ColorSpecification Id=\"CS2\"><cc:TristimulusSpec><cc:Illuminant>D50</cc:Illuminant>"
           "<cc:Observer>2_Degree</cc:Observer><cc:Method>E308</cc:Method></cc:TristimulusSpec>"
           "</cc:ColorSpecification></cc:ColorSpecificationCollection></cc:Resources></cc:CxF>\n";
    return xml;
}

const std::string& document(int objects)
{
    static std::map<int, std::string> documents;
    auto it = documents.find(objects);
    if (it == documents.end())
        it = documents.emplace(objects, makeDocument(objects)).first;
    return it->second;
}

// Processor seconds of the calling thread: unlike the wall clock, not
// inflated when other work shares the machine.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Processor seconds per call of `f`, the best of a few rounds of at least
// ~20 ms each.
template <class F>
double secondsPerCall(F&& f)
{
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        int calls = 0;
        const double start = threadSeconds();
        double elapsed = 0.0;
        do {
            f();
            ++calls;
            elapsed = threadSeconds() - start;
        } while (elapsed < 0.02);
        best = std::min(best, elapsed / calls);
    }
    return best;
}

// The baseline: pugixml parsing a copy of the text in place, as the library does.
void rawParse(const std::string& xml)
{
    std::string buffer = xml;
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer_inplace(
        buffer.data(), buffer.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(doc.document_element());
}

void load(const std::string& xml, int objects, benchmark::State& state)
{
    cc::CxF cxf;
    const int loaded = cxf.loadString(std::string(xml));
    const cc::CxF& read = cxf;
    if (loaded != 0
        || read.get_Resources().get_ObjectCollection().size_Object() != static_cast<std::size_t>(objects))
        state.SkipWithError("the document did not load");
    benchmark::DoNotOptimize(cxf);
}

void BM_Cxf3Load(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    const std::string& xml = document(objects);
    for (auto _ : state)
        load(xml, objects, state);

    // Both measured here, in the same run, for the ratio.
    const double parse = secondsPerCall([&] { rawParse(xml); });
    const double loadTime = secondsPerCall([&] { load(xml, objects, state); });
    state.counters["parse_ms"] = parse * 1e3;
    state.counters["load_ms"] = loadTime * 1e3;
    state.counters["xParse"] = loadTime / parse;
    state.counters["us_per_object"] = loadTime * 1e6 / objects;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_Cxf3Load)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PugixmlParse(benchmark::State& state)
{
    const std::string& xml = document(static_cast<int>(state.range(0)));
    for (auto _ : state)
        rawParse(xml);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_PugixmlParse)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
