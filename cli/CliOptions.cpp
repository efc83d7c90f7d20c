#include "cli/CliOptions.h"

namespace quintolane::cli {

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    CliOptions& options = parsed.options;
    std::vector<std::string> inputs;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            inputs.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-o" || argument == "--output") {
            if (i + 1 >= arguments.size()) {
                parsed.error = "l'option " + argument + " attend un chemin";
                return parsed;
            }
            options.output = arguments[++i];
        } else if (argument.rfind("--output=", 0) == 0) {
            options.output = argument.substr(9);
        } else if (argument.size() > 2 && argument.rfind("-o", 0) == 0 && argument[2] != '-') {
            options.output = argument.substr(2);
        } else if (argument == "--report") {
            options.report = true;
        } else if (argument == "--changes") {
            options.changes = true;
        } else if (argument == "-n" || argument == "--dry-run") {
            options.dryRun = true;
        } else if (argument == "-q" || argument == "--quiet") {
            options.quiet = true;
        } else if (argument == "-h" || argument == "--help") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else {
            parsed.error = "option inconnue : " + argument;
            return parsed;
        }
    }

    if (options.help || options.version) {
        return parsed;
    }
    if (inputs.empty()) {
        parsed.error = "aucun fichier source indiqué";
    } else if (inputs.size() > 1) {
        parsed.error = "un seul fichier source à la fois (reçu : " + std::to_string(inputs.size()) + ")";
    } else if (options.output && options.output->empty()) {
        parsed.error = "le chemin de sortie est vide";
    } else {
        options.input = inputs.front();
    }
    return parsed;
}

std::string helpText() {
    return "Utilisation : quintolane-cli [options] FICHIER\n"
           "\n"
           "Échange prénoms et noms dans un fichier GEDCOM : chaque ligne GIVN reçoit le nom et chaque\n"
           "ligne SURN le prénom, tous deux pris de la ligne « 1 NAME Prénom /Nom/ » qui les précède.\n"
           "Toutes les autres lignes sont recopiées telles quelles ; le fichier source n'est que lu.\n"
           "\n"
           "Sans -o, le résultat est enregistré dans le dossier courant sous le nom horodaté\n"
           "GED_jj-mm-aa_hh-mm-ss.ged. Une archive GEDZIP (.gdz : gedcom.ged et ses médias) donne\n"
           "une archive GED_jj-mm-aa_hh-mm-ss.gdz, où seul gedcom.ged est traité ; les médias y sont\n"
           "recopiés tels quels.\n"
           "\n"
           "Options :\n"
           "  -o, --output CHEMIN  écrit le résultat dans CHEMIN (« - » pour la sortie standard)\n"
           "      --report         affiche sur la sortie d'erreur, après le traitement, le nombre de lignes\n"
           "                       NAME utilisées, de lignes GIVN et SURN réécrites, de noms traduits\n"
           "                       (TRAN, ROMN, FONE), et chaque ligne NAME non utilisée avec son numéro\n"
           "                       et la raison, à part celles qui ne sont pas des noms de personnes\n"
           "                       (même avec -q)\n"
           "      --changes        affiche chaque ligne réécrite, « ligne N : avant → après » (même avec\n"
           "                       -q) ; avec -n, pour relire les changements avant de les garder\n"
           "  -n, --dry-run        fait le traitement et le rapport mais n'écrit rien\n"
           "  -q, --quiet          n'affiche rien d'autre que les erreurs et les avertissements\n"
           "  -h, --help           affiche cette aide\n"
           "      --version        affiche la version\n"
           "\n"
           "Code de sortie : 0 terminé ; 1 le fichier source n'a pu être lu ou le résultat écrit ;\n"
           "2 mauvaise utilisation.\n";
}

}  // namespace quintolane::cli
