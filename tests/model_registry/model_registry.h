#pragma once

// The registry of every JSON model by name, shared by the model tests and the
// model_check tool. Each model area registers its models in a file of its own
// in this folder:
//
//   ORVANE_REGISTER_MODEL("Issue", [](const Node &n) { return issueToJson(Issue::fromJson(n)); });
//
// The function reads the node as the model (throwing JsonError on a broken
// body) and returns the model written back as JSON.

#include "app/core/json/json.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace orvane::test {

using ModelRoundTrip = std::function<json::JsonValue(const json::Node &)>;

class ModelRegistry
{
public:
    static ModelRegistry &instance();

    void add(const QString &name, ModelRoundTrip fn);
    bool contains(const QString &name) const { return m_models.contains(name); }
    QStringList names() const;

    // Parses `body` as the model `name` and writes it back; the left side names
    // what was wrong (an unknown model name included).
    Either<json::JsonError, json::JsonValue> roundTrip(const QString &name, QByteArrayView body) const;

private:
    std::map<QString, ModelRoundTrip> m_models;
};

struct ModelRegistration {
    ModelRegistration(const char *name, ModelRoundTrip fn)
    {
        ModelRegistry::instance().add(QString::fromUtf8(name), std::move(fn));
    }
};

} // namespace orvane::test

#define ORVANE_MODEL_CONCAT2(a, b) a##b
#define ORVANE_MODEL_CONCAT(a, b) ORVANE_MODEL_CONCAT2(a, b)
// (__COUNTER__: unique within a unity batch of several sources too)
#define ORVANE_REGISTER_MODEL(name, fn)                                                              \
    static const ::orvane::test::ModelRegistration ORVANE_MODEL_CONCAT(orvaneModelReg_, __COUNTER__)( \
        name, fn)
