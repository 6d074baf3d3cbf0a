// Precompiled for the core library: the Qt and JSON headers nearly every file includes.
#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>
