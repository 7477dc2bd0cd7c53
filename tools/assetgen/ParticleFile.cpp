/*
 * Turns a flat set of typed values into an XML property list. The setters fill one map, and text()
 * walks it in key order, choosing the element from the type each value was stored with. The colour
 * helpers expand a prefix into four keys, and setting a key again replaces both its value and its
 * type.
 */
#include "ParticleFile.h"

#include <cstdio>
#include <sstream>

namespace assetgen {

void ParticleFile::setColor(const std::string& prefix, double r, double g, double b, double a) {
    set(prefix + "Red", r);
    set(prefix + "Green", g);
    set(prefix + "Blue", b);
    set(prefix + "Alpha", a);
}

void ParticleFile::setColorVariance(const std::string& prefix, double r, double g, double b, double a) {
    set(prefix + "VarianceRed", r);
    set(prefix + "VarianceGreen", g);
    set(prefix + "VarianceBlue", b);
    set(prefix + "VarianceAlpha", a);
}

std::string ParticleFile::text() const {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n"
           "<dict>\n";
    for (const auto& [key, value] : _values) {
        out << "    <key>" << key << "</key>\n";
        if (const int* i = std::get_if<int>(&value)) {
            out << "    <integer>" << *i << "</integer>\n";
        } else if (const double* d = std::get_if<double>(&value)) {
            // Six significant digits without trailing zeros: 0.5 stays 0.5 and 1.0 becomes 1,
            // still inside a real element.
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.6g", *d);
            out << "    <real>" << buffer << "</real>\n";
        } else {
            out << "    <string>" << std::get<std::string>(value) << "</string>\n";
        }
    }
    out << "</dict>\n"
           "</plist>\n";
    return out.str();
}

}  // namespace assetgen
