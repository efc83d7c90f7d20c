/*
 * Turns the command-line arguments into a ParsedCommandLine, which holds the options read and,
 * when the arguments cannot be used, a French message. parseCommandLine lets getopt_long walk over
 * copies of the arguments, stores each option as it comes, takes what remains as input files and
 * then checks that the choices fit together. An option that getopt_long refuses goes to refusal,
 * which asks longOptionsFor what the typed name could have meant in order to word the message. No
 * file is opened here: paths and list files are only recorded. getopt_long keeps its state in
 * globals (optind, optarg, optopt, opterr), so two parses must not run at the same time.
 */
#include "cli/CliOptions.h"

#include <getopt.h>

#include <array>
#include <string_view>

#include "core/IdentifierList.h"

namespace quintolane::cli {

namespace {

// Values of the long options that have no short form.
constexpr int kReport = 256;
// The values start at 256 so that none can equal the character of a short option. refusal() relies
// on this: an optopt of 256 or more can only come from a long option. A new value must stay in
// that range and differ from the others.
constexpr int kVersion = 257;
constexpr int kChanges = 258;
constexpr int kReview = 259;
constexpr int kOnly = 260;
constexpr int kOnlyFrom = 261;
constexpr int kSkip = 262;
constexpr int kSkipFrom = 263;

// The flag field is null throughout, so getopt_long returns the last field: --output gives 'o' and
// shares the case of -o. The entry of nulls marks the end for getopt_long and must stay last; the
// size counts it, 13 options and the end mark.
constexpr std::array<option, 14> kLongOptions = {{
    {"output", required_argument, nullptr, 'o'},
    {"output-dir", required_argument, nullptr, 'd'},
    {"report", no_argument, nullptr, kReport},
    {"changes", no_argument, nullptr, kChanges},
    {"review", optional_argument, nullptr, kReview},
    {"only", required_argument, nullptr, kOnly},
    {"only-from", required_argument, nullptr, kOnlyFrom},
    {"skip", required_argument, nullptr, kSkip},
    {"skip-from", required_argument, nullptr, kSkipFrom},
    {"dry-run", no_argument, nullptr, 'n'},
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
}};

// Leading ':' so that a missing value is told apart from an unknown option.
constexpr const char* kShortOptions = ":o:d:nqh";

// The long options that `typed` ("--rep", "--report=x") may stand for.
std::vector<std::string_view> longOptionsFor(std::string_view typed) {
    // The caller must pass text that starts with the two dashes, since substr throws on anything
    // shorter than two characters.
    std::string_view name = typed.substr(2);
    // Without a '=' find gives npos and the whole name stays; "report=x" is cut to "report".
    name = name.substr(0, name.find('='));
    std::vector<std::string_view> matches;
    for (const option& candidate : kLongOptions) {
        // The end mark has a null name, from which a string_view must not be built.
        if (candidate.name == nullptr) {
            break;
        }
        const std::string_view full(candidate.name);
        // A full name wins over longer ones that begin with it, as it does for getopt_long: "only"
        // means --only, although it also begins "only-from". Matches gathered before it are
        // dropped.
        if (full == name) {
            return {full};
        }
        // An abbreviation matches every option it begins: "re" gives report and review, "rep" only
        // report. A candidate shorter than the typed name is compared whole and cannot match.
        if (full.substr(0, name.size()) == name) {
            matches.push_back(full);
        }
    }
    // Empty for an unknown name; more than one entry means that the abbreviation is ambiguous.
    return matches;
}

// The French reason that getopt_long refused an option with '?'. For a long option `typed` is the
// argument that held it; a short one is named by `refused` alone, since the argument may be a
// bundle getopt_long has not left yet.
std::string refusal(std::string_view typed, int refused) {
    // A long option sets optopt to 0 (unknown, ambiguous) or to its value (given a value it does
    // not take); a short one to its letter, which is none of ours.
    const bool longOption = refused == 0 || refused >= 256 ||
                            std::string_view(kShortOptions).find(static_cast<char>(refused)) != std::string_view::npos;
    // With -x, refused is 'x', which is not in kShortOptions, so the message names -x even when it
    // was typed inside a bundle such as -qx.
    if (!longOption) {
        return "option inconnue : -" + std::string(1, static_cast<char>(refused));
    }
    // For "--re" the matches are report and review, and the message ends with "(--report,
    // --review)", in the order of kLongOptions.
    const std::vector<std::string_view> matches = longOptionsFor(typed);
    if (matches.size() > 1) {
        std::string names;
        for (const std::string_view match : matches) {
            names += (names.empty() ? "--" : ", --") + std::string(match);
        }
        return "option ambiguë : " + std::string(typed) + " (" + names + ")";
    }
    // The name fits exactly one option, so it is the value that was refused. "--rep=x" is answered
    // with the full name, --report.
    if (matches.size() == 1 && typed.find('=') != std::string_view::npos) {
        return "l'option --" + std::string(matches.front()) + " ne prend pas de valeur";
    }
    // A name that begins no option, such as --foo, ends up here and is quoted as typed, with its
    // value if it has one.
    return "option inconnue : " + std::string(typed);
}

}  // namespace

// Expects the arguments without the program name. A refusal while the options are being read
// returns at once, so the options then hold only what came before it. Given twice, -o or -d keeps
// the last value, whereas --only, --skip and their lists add up.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    CliOptions& options = parsed.options;

    // getopt_long reorders what it is given, so it works on copies.
    std::vector<std::string> copies;
    copies.reserve(arguments.size() + 1);
    // getopt_long takes the first entry for the program name and skips it; without this one the
    // first real argument would be lost.
    copies.emplace_back("quintolane-cli");
    copies.insert(copies.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of copies, so copies must not grow or change from here
    // until the parse is over.
    std::vector<char*> argv;
    for (std::string& copy : copies) {
        argv.push_back(copy.data());
    }
    // argv ends with a null pointer as main's does; argc is taken from copies and does not count
    // it.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copies.size());

    opterr = 0;  // the messages are ours, and French
    optind = 0;  // starts afresh, even after an earlier parse
    for (;;) {
        const int choice = getopt_long(argc, argv.data(), kShortOptions, kLongOptions.data(), nullptr);
        if (choice == -1) {
            break;
        }
        // getopt_long has already moved optind past a long option it refuses, so the argument just
        // before optind is the one that held it. After an option with a separate value, this is
        // the value instead.
        const std::string_view typed = argv[static_cast<std::size_t>(optind - 1)];
        switch (choice) {
            case 'o':
                options.output = optarg;
                break;
            case 'd':
                options.outputFolder = optarg;
                break;
            case 'n':
                options.dryRun = true;
                break;
            case 'q':
                options.quiet = true;
                break;
            case 'h':
                options.help = true;
                break;
            case kReport:
                options.report = true;
                break;
            case kChanges:
                options.changes = true;
                break;
            case kReview:
                // The value is optional and is only seen when attached with '='. In "--review
                // tsv", optarg is null and tsv is left over as an input file.
                if (optarg == nullptr) {
                    options.review = CliOptions::Review::Text;
                } else if (std::string_view(optarg) == "tsv") {
                    options.review = CliOptions::Review::Table;
                } else {
                    // An empty value, as in "--review=", is refused too: optarg then points to an
                    // empty string and is not null.
                    parsed.error = "l'option --review ne prend que la valeur « tsv » (--review=tsv), pas « " +
                                   std::string(optarg) + " »";
                    return parsed;
                }
                break;
            case kOnly:
            case kSkip: {
                const std::vector<std::string> identifiers = splitIdentifiers(optarg);
                // An empty list has to be refused here, because the checks at the end take empty
                // identifiers to mean that the option was not given.
                if (identifiers.empty()) {
                    parsed.error = std::string("l'option ") + (choice == kOnly ? "--only" : "--skip") +
                                   " attend au moins un identifiant (--" + (choice == kOnly ? "only" : "skip") +
                                   " @I12@,@I13@)";
                    return parsed;
                }
                // Appending lets the option be repeated: "--only @I1@ --only @I2@" keeps both, in
                // the order typed.
                auto& into = choice == kOnly ? options.onlyIdentifiers : options.skipIdentifiers;
                into.insert(into.end(), identifiers.begin(), identifiers.end());
                break;
            }
            case kOnlyFrom:
                options.onlyLists.emplace_back(optarg);
                break;
            case kSkipFrom:
                options.skipLists.emplace_back(optarg);
                break;
            case kVersion:
                options.version = true;
                break;
            case ':': {
                // MinGW's getopt_long, BSD's, says so too of a value given to a long option that
                // takes none.
                if (typed.substr(0, 2) == "--" && typed.find('=') != std::string_view::npos) {
                    parsed.error = refusal(typed, optopt);
                    return parsed;
                }
                // A long option is quoted as typed, abbreviated or not. A short one is rebuilt
                // from optopt, so that "-qo" without a path complains of -o and not of the bundle.
                const std::string name =
                    typed.substr(0, 2) == "--" ? std::string(typed) : std::string{'-', static_cast<char>(optopt)};
                // optopt holds the table's value for long options too, so -d and --output-dir
                // share a wording. Of the options that require a value only 'o' is left for the
                // last case; a new one would also get "un chemin" unless it is added here.
                const char* wanted = optopt == 'd'                                ? " attend un dossier"
                                     : optopt == kOnly || optopt == kSkip         ? " attend des identifiants"
                                     : optopt == kOnlyFrom || optopt == kSkipFrom ? " attend une liste"
                                                                                  : " attend un chemin";
                parsed.error = "l'option " + name + wanted;
                return parsed;
            }
            default:
                // getopt_long's '?' arrives here, for an option that is unknown, ambiguous or
                // given a value it does not take.
                parsed.error = refusal(typed, optopt);
                return parsed;
        }
    }
    // What getopt_long did not take as an option or a value is an input, including a lone "-" and
    // whatever follows "--".
    for (int i = optind; i < argc; ++i) {
        options.inputs.emplace_back(argv[static_cast<std::size_t>(i)]);
    }

    // Help and version need no input file, so they skip the checks below. A refused option has
    // already returned by now, even if --help came before it.
    if (options.help || options.version) {
        return parsed;
    }
    std::size_t standardInputs = 0;
    for (const std::string& input : options.inputs) {
        standardInputs += input == "-" ? 1 : 0;
    }
    // Only the first check that fails is reported: "-o x -d y a b" is told of its two source
    // files, not of -o and -d together.
    if (options.inputs.empty()) {
        parsed.error = "aucun fichier source indiqué";
    } else if (options.output && options.inputs.size() > 1) {
        parsed.error =
            "l'option -o n'accepte qu'un seul fichier source (reçu : " + std::to_string(options.inputs.size()) +
            ") ; pour plusieurs, utilisez -d DOSSIER";
    } else if (options.output && options.outputFolder) {
        parsed.error =
            "les options -o et -d s'excluent : -o donne le fichier du résultat, -d le dossier des "
            "résultats horodatés";
    } else if (options.output && options.output->empty()) {
        // An empty path, as from "--output=", still counts as given, which sets it apart from no
        // -o at all.
        parsed.error = "le chemin de sortie est vide";
    } else if (options.outputFolder && options.outputFolder->empty()) {
        parsed.error = "le dossier de sortie est vide";
    } else if (standardInputs > 1) {
        parsed.error = "l'entrée standard (« - ») ne peut être lue qu'une fois";
    } else if ((!options.onlyIdentifiers.empty() || !options.onlyLists.empty()) &&
               (!options.skipIdentifiers.empty() || !options.skipLists.empty())) {
        // Identifiers and lists of the same side may be combined, --only with --only-from for
        // instance. A list counts as soon as it is named, whatever it contains.
        parsed.error =
            "les options --only et --skip s'excluent : --only (ou --only-from) nomme les seules fiches à changer, "
            "--skip (ou --skip-from) celles à laisser telles quelles";
    }
    return parsed;
}

// Nothing here is generated from kLongOptions, so an option added, renamed or removed there must
// be changed here by hand.
std::string helpText() {
    return "Utilisation : quintolane-cli [options] FICHIER...\n"
           "\n"
           "Échange prénoms et noms dans un fichier GEDCOM : chaque ligne GIVN reçoit le nom et chaque\n"
           "ligne SURN le prénom, tous deux pris de la ligne « 1 NAME Prénom /Nom/ » qui les précède.\n"
           "Toutes les autres lignes sont recopiées telles quelles ; le fichier source n'est que lu.\n"
           "« - » comme FICHIER lit l'entrée standard.\n"
           "\n"
           "Sans -o, chaque résultat est enregistré dans le dossier courant (ou celui de -d) sous le nom\n"
           "horodaté GED_jj-mm-aa_hh-mm-ss.ged. Un fichier de ce nom n'est jamais remplacé : le résultat\n"
           "prend alors le nom GED_jj-mm-aa_hh-mm-ss-2.ged, -3…, et le nom choisi est affiché. Les\n"
           "fichiers sont traités l'un après l'autre ; l'échec de l'un n'arrête pas les suivants.\n"
           "\n"
           "Une archive GEDZIP (.gdz : gedcom.ged et ses médias) donne une archive\n"
           "GED_jj-mm-aa_hh-mm-ss.gdz, où seul gedcom.ged est traité ; les médias y sont recopiés tels\n"
           "quels, avec leurs commentaires. Une archive lue sur l'entrée standard (« - ») ou dans un tube\n"
           "donne aussi une archive. gedcom.ged est décompressé dans un fichier caché du dossier du\n"
           "résultat (le dossier temporaire pour -n et -o -), qui doit avoir la place du texte, de sa\n"
           "version traitée et de la nouvelle archive ; avec -n, aucune archive n'est faite.\n"
           "\n"
           "Les lignes finissent par CR, LF ou CR LF (par LF CR dans un fichier dont le premier saut de\n"
           "ligne est LF CR) ; le résultat finit chacune par CR LF. Un caractère NUL avant la fin du\n"
           "fichier le fait refuser, avec l'octet et la ligne où il se trouve. L'entrée standard et les\n"
           "tubes sont recopiés dans un fichier caché à côté du résultat, le temps du traitement.\n"
           "\n"
           "Options :\n"
           "  -o, --output CHEMIN      écrit le résultat dans CHEMIN (un seul FICHIER ; « - » pour la\n"
           "                           sortie standard). Un fichier existant est remplacé en entier, avec\n"
           "                           ses droits, son propriétaire et son groupe ; un lien symbolique est\n"
           "                           suivi ; un lien physique (dur) vers ce fichier est rompu : l'autre\n"
           "                           nom garde l'ancien contenu. Un fichier protégé en écriture n'est\n"
           "                           pas remplacé. Un fichier qu'un nouveau ne peut remplacer avec son\n"
           "                           propriétaire et son groupe (celui d'un autre utilisateur), ou dans\n"
           "                           un dossier où rien ne peut être créé, est écrit sur place, comme\n"
           "                           « > CHEMIN », une fois le résultat complet : un message le dit. Un\n"
           "                           tube, un terminal ou un périphérique (/dev/null, /dev/stdout) est\n"
           "                           écrit tel quel, comme « > CHEMIN ».\n"
           "  -d, --output-dir DOSSIER enregistre les résultats horodatés dans DOSSIER\n"
           "      --report             affiche sur la sortie d'erreur, après le traitement, le nombre de\n"
           "                           lignes NAME utilisées, de lignes GIVN et SURN réécrites, de noms\n"
           "                           traduits (TRAN, ROMN, FONE), et chaque ligne NAME non utilisée avec\n"
           "                           son numéro et la raison, à part celles qui ne sont pas des noms de\n"
           "                           personnes (même avec -q)\n"
           "      --changes            affiche chaque ligne réécrite, « ligne N : avant → après » (même\n"
           "                           avec -q) ; avec -n, pour relire les changements avant de les garder.\n"
           "                           Les caractères de contrôle y sont échappés (\\x1b, \\t, et \\u202e\n"
           "                           pour ceux qui changent le sens de l'écriture)\n"
           "      --review             affiche, fiche par fiche, ce que le traitement change : chaque personne\n"
           "                           par son identifiant, ses lignes NAME (« ligne N : texte ») et ses\n"
           "                           lignes réécrites comme --changes les montre, puis à part les autres\n"
           "                           fiches ; avec -n, pour choisir ensuite avec --only ou --skip\n"
           "      --review=tsv         la même chose en tableau pour un tableur, une ligne par ligne réécrite,\n"
           "                           en colonnes séparées par des tabulations : identifiant, ligne,\n"
           "                           étiquette, avant, après (les valeurs qui suivent l'étiquette) ; les\n"
           "                           autres messages vont alors sur la sortie d'erreur\n"
           "      --only ID[,ID...]    ne change que les fiches de ces identifiants, écrits @I12@ ou I12 ;\n"
           "                           les lignes des autres sont recopiées telles quelles\n"
           "      --skip ID[,ID...]    change toutes les fiches sauf celles de ces identifiants\n"
           "      --only-from LISTE    comme --only, avec les identifiants du fichier LISTE : un par ligne,\n"
           "                           # commençant un commentaire (la liste qu'enregistre la fenêtre)\n"
           "      --skip-from LISTE    comme --skip, avec les identifiants du fichier LISTE\n"
           "  -n, --dry-run            fait le traitement et le rapport mais n'écrit rien\n"
           "  -q, --quiet              n'affiche rien d'autre que les erreurs et les avertissements\n"
           "  -h, --help               affiche cette aide\n"
           "      --version            affiche la version\n"
           "\n"
           "Avec --only ou --skip, les règles passent sur toutes les lignes comme d'habitude : une fiche\n"
           "laissée telle quelle ne change rien à ce que reçoivent les autres. Un identifiant qu'aucune\n"
           "fiche n'a est signalé par un avertissement. Une liste illisible arrête tout avant le premier\n"
           "fichier.\n"
           "\n"
           "Un nouveau résultat n'est jamais plus lisible que sa source : ses droits sont ceux d'un\n"
           "nouveau fichier (umask) limités à ceux de la source ; lu d'un tube ou d'un périphérique, il\n"
           "a ceux d'un nouveau fichier.\n"
           "\n"
           "Code de sortie : 0 terminé ; 1 un fichier source n'a pu être lu ou un résultat écrit (les\n"
           "autres fichiers sont traités quand même), ou une sortie n'a pu être écrite ; 2 mauvaise\n"
           "utilisation.\n";
}

}  // namespace quintolane::cli
