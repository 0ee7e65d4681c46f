/*
 * Keeps one read-and-write function per model name in a sorted map and runs the chosen one on a
 * parsed body.
 */
#include "tests/model_registry/model_registry.h"

namespace orvane::test {

ModelRegistry &ModelRegistry::instance()
{
    // Built on first use, so static registrations in other sources find it ready whatever their
    // initialisation order.
    static ModelRegistry registry;
    return registry;
}

void ModelRegistry::add(const QString &name, ModelRoundTrip fn) { m_models[name] = std::move(fn); }

QStringList ModelRegistry::names() const
{
    QStringList out;
    for (const auto &[name, fn] : m_models)
        out << name;
    return out;
}

Either<json::JsonError, json::JsonValue> ModelRegistry::roundTrip(const QString &name, QByteArrayView body) const
{
    auto it = m_models.find(name);
    if (it == m_models.end())
        return Left(json::JsonError(QString(), QStringLiteral("unknown model: ") + name));
    return json::parseWith(body, it->second);
}

} // namespace orvane::test
