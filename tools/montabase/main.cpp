// Builds the shipped database from the text sources in data/.
#include "montabase/montabase.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

// Returns 0 when the build succeeds, 1 when it throws and 2 when the options are not acceptable;
// process() ends the program itself for --help or an unknown option.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Monta ZOVI2005.mdb a partir de data/");
    parser.addHelpOption();
    parser.addOption({"dados", "Pasta das fontes dos dados.", "pasta"});
    parser.addOption({"fontes", "Pasta dos fontes do programa (códigos de mensagem).", "pasta"});
    parser.addOption({"saida", "Pasta onde gravar a base.", "pasta"});
    parser.addOption({"usuario", "Usuário do grupo de trabalho.", "nome"});
    parser.addOption({"senha", "Senha do grupo de trabalho.", "senha"});
    parser.process(app);

    // Filled by position, and all five values are strings, so swapping two would go unnoticed by
    // the compiler.
    const zovi::montagem::OpcoesMontagem opcoes{
        parser.value("dados"), parser.value("fontes"), parser.value("saida"),
        parser.value("usuario"), parser.value("senha")};
    // The sizes are exact, not upper limits: a user name of 7 characters is refused. --fontes may
    // be left out as far as this check goes.
    if (opcoes.pastaDados.isEmpty() || opcoes.pastaSaida.isEmpty() || opcoes.usuario.size() != 8 ||
        opcoes.senha.size() != 10) {
        std::fprintf(stderr, "montabase: informe --dados, --saida, --usuario (8 caracteres) e "
                             "--senha (10 caracteres)\n");
        return 2;
    }
    try {
        zovi::montagem::MontaBase(opcoes);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
