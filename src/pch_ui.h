// Precompiled for the widget library.
#pragma once
#include "pch_nucleo.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
