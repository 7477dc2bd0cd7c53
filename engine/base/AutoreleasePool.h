#pragma once
// Objects handed over by autorelease(); the director drains the pool at the end of every frame.

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& current();

    void addObject(Ref* object);
    // Releases every object added since the last drain (objects added while draining wait for the next).
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    std::vector<Ref*> _draining;
};

}  // namespace engine
