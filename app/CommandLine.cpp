/*
 * Turns main's argv into a list of byte arrays, then sorts that list in one pass into options and
 * files. No file is opened or checked here.
 */
#include "app/CommandLine.h"

#include "app/LocalPath.h"

CommandLine readCommandLine(const QList<QByteArray>& arguments) {
    CommandLine line;
    bool optionsEnded = false;
    for (const QByteArray& argument : arguments) {
        // Only the first "--" is dropped: in "-- -a.ged --", both "-a.ged" and the second "--"
        // become files.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--version" || argument == "-v")) {
            line.version = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            line.help = true;
        } else if (!optionsEnded && argument.size() > 1 && argument.startsWith('-')) {
            // A lone "-" is too short for this test and counts as a file. Only the first unknown
            // option is kept, and reading goes on: "-x -y a.ged" gives "-x" and the file a.ged.
            if (line.unknownOption.isEmpty()) {
                line.unknownOption = nameOfLocalPath(argument);
            }
        } else {
            line.files << argument;
        }
    }
    return line;
}

QList<QByteArray> argumentsAfterTheProgram(int argc, const char* const* argv) {
    QList<QByteArray> arguments;
    // Starts at 1 to skip the program's name; an argc of 0 or 1 gives an empty list.
    for (int k = 1; k < argc; ++k) {
        arguments << QByteArray(argv[k]);
    }
    return arguments;
}

QString usageText() {
    return QStringLiteral(
        "Utilisation : quintolane [FICHIER...]\n"
        "\n"
        "Ouvre la fenêtre de Quintolane, qui échange prénoms et noms dans un fichier GEDCOM.\n"
        "Avec des FICHIERS, le traitement commence aussitôt sur le premier, comme s'il avait été\n"
        "choisi dans la fenêtre, puis passe aux suivants l'un après l'autre. Si la fenêtre est\n"
        "déjà ouverte, les fichiers lui sont confiés et s'ajoutent à ceux qu'elle a à traiter.\n"
        "Le menu Fichier › Vérifier avant d'enregistrer… (Ctrl+R) montre d'abord chaque personne\n"
        "que le traitement changerait, pour ne garder que celles qui sont cochées.\n"
        "\n"
        "  -h, --help     affiche cette aide\n"
        "  -v, --version  affiche la version\n"
        "\n"
        "Pour traiter des fichiers sans fenêtre : quintolane-cli --help\n");
}
