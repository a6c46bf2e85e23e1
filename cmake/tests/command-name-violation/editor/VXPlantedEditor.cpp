// The fixture of build.command_check_refuses_named_comparison: an editor
// that tells its commands apart by their names, both ways round. The
// comment's comparison, action == QLatin1String("cut:"), does not count.

bool respondsToPlantedAction(const QString& action) { return action == QLatin1String("copy:"); }
bool performPlantedSelector(const QString& selector) { return QStringLiteral("paste:") != selector; }
bool performPlantedCommand(VXCommand command) { return command == VXCommand::Copy; }
