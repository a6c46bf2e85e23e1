// A test plays the outside and may name a command: not counted.

TEST(PlantedEditor, TakesCopy) { EXPECT_TRUE(action == QLatin1String("copy:")); }
