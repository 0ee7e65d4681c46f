#pragma once

// A small service locator: factories (a new instance per look-up) and lazily
// created singletons (created at the first look-up, the same instance after).

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

namespace orvane {

class ServiceLocator
{
public:
    static ServiceLocator &instance();

    template <class T>
    void registerFactory(std::function<std::shared_ptr<T>()> factory)
    {
        Entry e;
        e.factory = [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); };
        m_entries[std::type_index(typeid(T))] = std::move(e);
    }

    template <class T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> factory)
    {
        Entry e;
        e.singleton = true;
        e.factory = [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); };
        m_entries[std::type_index(typeid(T))] = std::move(e);
    }

    template <class T>
    bool isRegistered() const
    {
        return m_entries.contains(std::type_index(typeid(T)));
    }

    // Throws std::logic_error when T was never registered.
    template <class T>
    std::shared_ptr<T> get()
    {
        auto it = m_entries.find(std::type_index(typeid(T)));
        if (it == m_entries.end())
            throw std::logic_error(std::string("service not registered: ") + typeid(T).name());
        Entry &e = it->second;
        if (!e.singleton)
            return std::static_pointer_cast<T>(e.factory());
        if (!e.instance)
            e.instance = e.factory();
        return std::static_pointer_cast<T>(e.instance);
    }

    template <class T>
    void unregister()
    {
        m_entries.erase(std::type_index(typeid(T)));
    }

    // Drops every registration and singleton (tests).
    void reset() { m_entries.clear(); }

private:
    struct Entry {
        bool singleton = false;
        std::function<std::shared_ptr<void>()> factory;
        std::shared_ptr<void> instance;
    };
    std::unordered_map<std::type_index, Entry> m_entries;
};

} // namespace orvane
