// model_check MODEL FILE: parses the JSON body in FILE as MODEL, prints the
// model written back as JSON and exits 0; or prints the parse error (with the
// member path) and exits 1. `model_check --list` prints the model names.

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
    const auto result = registry.roundTrip(args[1], file.readAll());
    if (result.isLeft()) {
        std::fprintf(stderr, "%s\n", qPrintable(result.leftValue().toString()));
        return 1;
    }
    std::printf("%s\n", result.rightValue().serialize().constData());
    return 0;
}
