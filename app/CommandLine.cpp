#include "app/CommandLine.h"

CommandLine readCommandLine(const QStringList& arguments) {
    CommandLine line;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == QLatin1String("--version") || argument == QLatin1String("-v"))) {
            line.version = true;
        } else if (!optionsEnded && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            line.help = true;
        } else if (!optionsEnded && argument.size() > 1 && argument.startsWith(u'-')) {
            if (line.unknownOption.isEmpty()) {
                line.unknownOption = argument;
            }
        } else if (line.file.isEmpty()) {
            line.file = argument;
        } else {
            line.ignored << argument;
        }
    }
    return line;
}

QString usageText() {
    return QStringLiteral(
        "Utilisation : quintolane [FICHIER]\n"
        "\n"
        "Ouvre la fenêtre de Quintolane, qui échange prénoms et noms dans un fichier GEDCOM.\n"
        "Avec un FICHIER, le traitement commence aussitôt sur ce fichier, comme s'il avait été\n"
        "choisi dans la fenêtre.\n"
        "\n"
        "  -h, --help     affiche cette aide\n"
        "  -v, --version  affiche la version\n"
        "\n"
        "Pour traiter des fichiers sans fenêtre : quintolane-cli --help\n");
}
