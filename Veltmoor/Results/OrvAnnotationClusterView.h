#pragma once

#include "platform/map/AnnotationView.h"

namespace platform {
class Label;
}

// The view of a cluster annotation: a round tier image by the cluster's size, a brand-coloured border
// and the number of annotations in the middle.
class OrvAnnotationClusterView : public platform::map::AnnotationView
{
    Q_OBJECT

public:
    // The count is the number of the cluster's annotations; an annotation that is no cluster counts 0.
    OrvAnnotationClusterView(std::shared_ptr<platform::map::Annotation> annotation, const QString& reuseIdentifier);

    int count() const { return m_count; }
    double fontSize() const { return m_fontSize; }
    QString imageName() const { return m_imageName; }
    double clusterBorderWidth() const { return m_borderWidth; }
    platform::Label* countLabel() const { return m_countLabel; }

    // Stores the count and shows it in plain digits.
    void setTheCount(int count);
    // Shows any text; the count stays.
    void setTheText(const QString& text);

protected:
    void layoutSubviews() override;

private:
    void setupLabel();

    int m_count = 0;
    double m_fontSize = 12;
    QString m_imageName = QStringLiteral("clusterSmall");
    double m_borderWidth = 3;
    platform::Label* m_countLabel = nullptr;
};
