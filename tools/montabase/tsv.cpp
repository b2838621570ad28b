#include "montabase/tsv.h"

#include <QFile>

namespace zovi::montagem {

ErroDados::ErroDados(const QString &arquivo, int linha, const QString &mensagem)
    : std::runtime_error(QString("%1:%2: %3").arg(arquivo).arg(linha).arg(mensagem).toStdString()) {}

ErroDados::ErroDados(const QString &mensagem) : std::runtime_error(mensagem.toStdString()) {}

namespace {
QString Desescapa(const QString &campo, const QString &arquivo, int linha) {
    if (campo == "\\N")
        return QString();
    if (!campo.contains('\\'))
        return campo.isNull() ? QString("") : campo;
    QString saida;
    for (int i = 0; i < campo.size(); ++i) {
        if (campo[i] != '\\') {
            saida += campo[i];
            continue;
        }
        if (i + 1 >= campo.size())
            throw ErroDados(arquivo, linha, "barra invertida no fim do campo");
        const QChar c = campo[++i];
        if (c == 't')
            saida += '\t';
        else if (c == 'n')
            saida += '\n';
        else if (c == '\\')
            saida += '\\';
        else
            throw ErroDados(arquivo, linha, QString("escape desconhecido \\%1").arg(c));
    }
    return saida;
}
} // namespace

int ArquivoTsv::Coluna(const QString &nome) const {
    for (int i = 0; i < cabecalho.size(); ++i)
        if (cabecalho[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString ArquivoTsv::Campo(const LinhaTsv &linha, const QString &nome) const {
    const int i = Coluna(nome);
    return i < 0 ? QString() : linha.campos[i];
}

ArquivoTsv LeTsv(const QString &caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroDados(caminho, 0, "não foi possível ler o arquivo");
    ArquivoTsv tsv;
    tsv.caminho = caminho;
    const QString texto = QString::fromUtf8(arquivo.readAll());
    const QStringList linhas = texto.split('\n');
    for (int i = 0; i < linhas.size(); ++i) {
        QString linha = linhas[i];
        if (linha.endsWith('\r'))
            linha.chop(1);
        if (linha.isEmpty() || linha.startsWith('#'))
            continue;
        const QStringList brutos = linha.split('\t');
        if (tsv.cabecalho.isEmpty()) {
            for (const auto &nome : brutos)
                tsv.cabecalho.append(nome.trimmed());
            continue;
        }
        if (brutos.size() != tsv.cabecalho.size())
            throw ErroDados(caminho, i + 1,
                            QString("%1 campos, o cabeçalho tem %2")
                                .arg(brutos.size())
                                .arg(tsv.cabecalho.size()));
        LinhaTsv registro{i + 1, {}};
        for (const auto &campo : brutos)
            registro.campos.append(Desescapa(campo, caminho, i + 1));
        tsv.linhas.append(registro);
    }
    if (tsv.cabecalho.isEmpty())
        throw ErroDados(caminho, 1, "arquivo sem cabeçalho");
    return tsv;
}

} // namespace zovi::montagem
