// model_check MODEL FILE: parses the JSON body in FILE as MODEL, prints the
// model written back as JSON and exits 0; or prints the parse error (with the
// member path) and exits 1. A list reply whose items it reads one by one is
// read whole but for the items it cannot read: those are named on stderr, one
// line each (the item's key or position, the member path and what is wrong),
// and the exit code is 1 as well. `model_check --list` prints the model names.

#include "app/core/json/json_skipped.h"
#include "tests/model_registry/model_registry.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto &registry = orvane::test::ModelRegistry::instance();
    if (args.size() == 2 && args[1] == QLatin1String("--list")) {
        for (const auto &n : registry.names())
            std::printf("%s\n", qPrintable(n));
        return 0;
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: model_check MODEL FILE | model_check --list\n");
        return 2;
    }
    QFile file(args[2]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[2]));
        return 2;
    }
    const orvane::json::SkippedItemsWatch skipped;
    const auto result = registry.roundTrip(args[1], file.readAll());
    if (result.isLeft()) {
        std::fprintf(stderr, "%s\n", qPrintable(result.leftValue().toString()));
        return 1;
    }
    std::printf("%s\n", result.rightValue().serialize().constData());
    for (const auto &item : skipped.items())
        std::fprintf(stderr, "could not read item %s: %s\n", qPrintable(item.name), qPrintable(item.error.toString()));
    if (!skipped.items().isEmpty()) {
        std::fprintf(stderr, "%lld item(s) could not be read\n", static_cast<long long>(skipped.items().size()));
        return 1;
    }
    return 0;
}
