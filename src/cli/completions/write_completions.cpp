#include "cli/completions/shell_completions.h"

#include <QColor>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace glyfana;

namespace {

bool write(const QString &path, const std::string &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", QFile::encodeName(path).constData());
        return false;
    }
    return true;
}

} // namespace

// Writes the bash, zsh and fish completions of glyfana-render into the folder given.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: glyfana-completions FOLDER\n", stderr);
        return 2;
    }
    // Colour slots are opaque: the one name without a colour is left out.
    std::vector<std::string> colourNames;
    for (const QString &name : QColor::colorNames()) {
        if (name != QStringLiteral("transparent"))
            colourNames.push_back(name.toStdString());
    }
    const QDir folder(QFile::decodeName(argv[1]));
    const bool written =
        write(folder.filePath(QStringLiteral("glyfana-render")), bashCompletion(colourNames)) &&
        write(folder.filePath(QStringLiteral("_glyfana-render")), zshCompletion(colourNames)) &&
        write(folder.filePath(QStringLiteral("glyfana-render.fish")), fishCompletion(colourNames));
    return written ? 0 : 1;
}
