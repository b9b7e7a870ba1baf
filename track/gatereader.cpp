#include "track/gatereader.h"

#include "track/csvlines.h"
#include "track/inputfile.h"
#include "track/textnumber.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace {

// The element a full sort would put at index size / 2. NaN ("nan" in the file) sorts last,
// so the order stays strict and weak, which the standard algorithms need to stay in bounds.
double upperMedian(std::vector<double> &values)
{
    const auto less = [](double a, double b) { return std::isnan(b) ? !std::isnan(a) : a < b; };
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end(), less);
    return *middle;
}

} // namespace

std::optional<TrackSample> readGateFile(const QByteArray &bytes)
{
    CsvLines lines(bytes);
    lines.next();
    lines.next();
    std::vector<CsvField> fields;
    std::vector<double> lats, lons, heights;
    while (lines.next()) {
        if (lines.split(fields, 4) < 4)
            continue;
        lats.push_back(textToDouble(fields[1].data, fields[1].size));
        lons.push_back(textToDouble(fields[2].data, fields[2].size));
        heights.push_back(textToDouble(fields[3].data, fields[3].size));
    }
    if (lats.empty())
        return std::nullopt;

    TrackSample gate;
    gate.hasLatLon = true;
    gate.lat = upperMedian(lats);
    gate.lon = upperMedian(lons);
    gate.hMSL = upperMedian(heights);
    return gate;
}

std::optional<TrackSample> readGateFile(QIODevice &device)
{
    const InputFile::Contents contents = InputFile::readRest(device, InputFile::maxTrackBytes);
    if (!contents.ok())
        return std::nullopt;
    return readGateFile(contents.bytes);
}
