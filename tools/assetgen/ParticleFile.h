// ParticleFile: one emitter's flat property list (sorted keys), as particle designers write it.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace assetgen {

class ParticleFile {
public:
    void set(const std::string& key, double value) { _values[key] = value; }
    void set(const std::string& key, int value) { _values[key] = value; }
    void set(const std::string& key, const std::string& value) { _values[key] = value; }
    // Start and finish colour of one end: key prefix such as "startColor", components 0..1.
    void setColor(const std::string& prefix, double r, double g, double b, double a);
    void setColorVariance(const std::string& prefix, double r, double g, double b, double a);

    std::string text() const;

private:
    std::map<std::string, std::variant<int, double, std::string>> _values;
};

}  // namespace assetgen
